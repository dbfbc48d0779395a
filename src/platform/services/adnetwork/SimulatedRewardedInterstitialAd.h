#pragma once

#include "platform/services/adnetwork/RewardedInterstitialAd.h"
#include "platform/services/adnetwork/SimulatedFullScreen.h"

namespace eng::adnet {

// The simulated network's rewarded interstitial, made by a load that has filled. The reward
// handler of the latest show is the one paid.
class SimulatedRewardedInterstitialAd : public SimulatedFullScreen<RewardedInterstitialAd> {
public:
    SimulatedRewardedInterstitialAd(std::weak_ptr<AdNetworkEngine> engine, std::string adUnitId)
        : SimulatedRewardedInterstitialAd(std::move(engine), std::move(adUnitId),
                                          AdEvent<const Reward&>{}) {}

    void Show(RewardHandler onUserEarnedReward) override {
        reward_.Clear();
        if (onUserEarnedReward)
            reward_.Add(std::move(onUserEarnedReward));
        ad().Show();
    }

private:
    SimulatedRewardedInterstitialAd(std::weak_ptr<AdNetworkEngine> engine, std::string adUnitId,
                                    AdEvent<const Reward&> reward)
        : SimulatedFullScreen(std::move(engine), AdKind::RewardedInterstitial, std::move(adUnitId),
                              reward),
          reward_(reward) {}

    AdEvent<const Reward&> reward_;  // shared with the ad object
};

}  // namespace eng::adnet

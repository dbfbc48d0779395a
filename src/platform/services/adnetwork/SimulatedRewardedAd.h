/*
 * Forwards a rewarded ad's load and show to its ad object, ignoring the request; with no reward
 * list passed, the base takes the interface's OnUserEarnedReward if it has one.
 */
#pragma once

#include "platform/services/adnetwork/RewardedAd.h"
#include "platform/services/adnetwork/SimulatedFullScreen.h"

namespace eng::adnet {

// The simulated network's rewarded ad.
class SimulatedRewardedAd : public SimulatedFullScreen<RewardedAd> {
public:
    SimulatedRewardedAd(std::weak_ptr<AdNetworkEngine> engine, std::string adUnitId)
        : SimulatedFullScreen(std::move(engine), AdKind::Rewarded, std::move(adUnitId)) {}

    void LoadAd(const AdRequest& /*request*/) override { ad().Load(); }
    void Show() override { ad().Show(); }
};

}  // namespace eng::adnet

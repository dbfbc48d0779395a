#pragma once

#include <functional>

#include "platform/services/adnetwork/FullScreenAd.h"

namespace eng::adnet {

// A rewarded interstitial: handed over by the network's load once it has loaded; the
// earned-reward handler is given with the show.
class RewardedInterstitialAd : public FullScreenAd {
public:
    using RewardHandler = std::function<void(const Reward&)>;

    // Called from the network's worker thread when the player has earned the reward.
    virtual void Show(RewardHandler onUserEarnedReward) = 0;
};

}  // namespace eng::adnet

#pragma once

#include "platform/services/adnetwork/FullScreenAd.h"

namespace eng::adnet {

// A rewarded ad: created with a unit id, then loaded and shown; it pays its reward once the
// player has watched it long enough.
class RewardedAd : public FullScreenAd {
public:
    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<const Reward&> OnUserEarnedReward;

    virtual void LoadAd(const AdRequest& request) = 0;
    bool IsLoaded() const { return CanShowAd(); }
    virtual void Show() = 0;
};

}  // namespace eng::adnet

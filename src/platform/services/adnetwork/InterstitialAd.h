#pragma once

#include "platform/services/adnetwork/FullScreenAd.h"

namespace eng::adnet {

// An interstitial: created with a unit id, then loaded and shown.
class InterstitialAd : public FullScreenAd {
public:
    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;

    // Loading ends with exactly one of loaded or failed-to-load; a new load replaces the
    // previous one.
    virtual void LoadAd(const AdRequest& request) = 0;
    bool IsLoaded() const { return CanShowAd(); }
    // Puts the ad on screen: opened (and paid) follow, later closed; or failed.
    virtual void Show() = 0;
};

}  // namespace eng::adnet

#pragma once

#include "platform/services/adnetwork/AdEvent.h"
#include "platform/services/adnetwork/AdTypes.h"

namespace eng::adnet {

// What every full-screen ad of the network has: the callbacks of showing it and the queries
// that do not depend on how it was loaded. Callbacks come from the network's worker thread.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    // --- Callbacks of a show -------------------------------------------------------------
    // The ad is on screen.
    AdEvent<> OnAdFullScreenContentOpened;
    // The ad could not be shown.
    AdEvent<const AdError&> OnAdFullScreenContentFailed;
    // The player closed the ad.
    AdEvent<> OnAdFullScreenContentClosed;
    // An impression was paid for (raised when the ad opens).
    AdEvent<const AdValue&> OnAdPaid;

    // --- Queries and release -------------------------------------------------------------
    // Loaded and not yet shown: a show now would put it on screen.
    virtual bool CanShowAd() const = 0;
    // Releases the ad (and takes it off screen); no callback follows.
    virtual void Destroy() = 0;
    // Of the loaded ad; empty before it has loaded.
    virtual ResponseInfo GetResponseInfo() const = 0;
};

}  // namespace eng::adnet

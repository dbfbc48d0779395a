#pragma once

#include "platform/services/adnetwork/AdEvent.h"
#include "platform/services/adnetwork/AdSize.h"
#include "platform/services/adnetwork/AdTypes.h"

namespace eng::adnet {

// A banner view of the ad network: created with a unit id, a size and a position, it shows
// itself once loaded (unless hidden). Its callbacks come from the network's worker thread.
class BannerView {
public:
    virtual ~BannerView() = default;

    // --- Callbacks ---------------------------------------------------------------------
    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    // The player opened the banner (tapped it).
    AdEvent<> OnAdOpening;
    // An impression was paid for.
    AdEvent<const AdValue&> OnAdPaid;

    // --- Operations --------------------------------------------------------------------
    // Loading ends with exactly one of loaded or failed-to-load; a new load replaces the
    // previous one.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Releases the view; no callback follows.
    virtual void Destroy() = 0;

    virtual AdSize GetAdSize() const = 0;
    virtual AdPosition GetPosition() const = 0;
    // The view's size on the screen in pixels (known from creation, before it loads).
    virtual float GetWidthInPixels() const = 0;
    virtual float GetHeightInPixels() const = 0;
    // Of the last ad that loaded; empty before.
    virtual ResponseInfo GetResponseInfo() const = 0;
};

}  // namespace eng::adnet

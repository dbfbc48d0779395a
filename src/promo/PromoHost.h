#pragma once

#include <string>

class CrossPromotionDialog;
class RateDialogOpener;
class InappReviewManager;

// What the promotions and the rating prompt need of the advertisement framework, which sits
// above them: the live controller's relays, its native banner and its hooks, and the
// framework's shared flags. The controller installs its implementation when it is created
// and removes it when it goes; Get() is null while there is no controller.
class PromoHost {
public:
    // The full-screen kind a plain promotion stands in for (the controller's last request).
    enum class ReplacedAd { Static, Interstitial, Other };

    virtual ~PromoHost() = default;

    static PromoHost* Get() { return current_; }
    static void Install(PromoHost* host) { current_ = host; }
    // Clears the host only when it is still the one installed.
    static void Uninstall(PromoHost* host) {
        if (current_ == host)
            current_ = nullptr;
    }

    // --- Closing a promotion ---------------------------------------------------------------
    virtual ReplacedAd ReplacedKind() const = 0;
    virtual void StaticAdClosed() = 0;
    virtual void VideoAdClosed() = 0;
    virtual void GaveReward() = 0;
    // A full-screen item is on screen (the next app-open show is skipped).
    virtual void MarkFullScreenShown() = 0;

    // --- The native banner -----------------------------------------------------------------
    // The network's position (Top 0, Bottom 1, TopLeft 2, TopRight 3, BottomLeft 4,
    // BottomRight 5, Center 6).
    virtual int NativeBannerPosition() const = 0;
    virtual bool IsNativeBannerAdAvailable() const = 0;
    virtual void HideNativeBanner() = 0;
    virtual void DestroyNativeBanner() = 0;
    // The dialog's HideNativeBanner on the native-banner-shown hook.
    virtual void SubscribeNativeBannerShown(CrossPromotionDialog* dialog) = 0;
    virtual void UnsubscribeNativeBannerShown(CrossPromotionDialog* dialog) = 0;

    // --- Rating ----------------------------------------------------------------------------
    virtual bool ShouldDisplayRateMenu() const = 0;
    virtual void UserHasRatedApp() = 0;
    // The controller's review manager (its `iapInstance`), or null.
    virtual InappReviewManager* ReviewManager() const = 0;
    // The opener's handler on the review-dialog hook.
    virtual void SubscribeReviewDialog(RateDialogOpener* opener) = 0;
    virtual void UnsubscribeReviewDialog(RateDialogOpener* opener) = 0;

private:
    static inline PromoHost* current_ = nullptr;
};

// The controller's side of the cross promotion: whether one may be shown, the request, and
// the way the promotions and the rating prompt reach the controller from below.
#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "promo/CrossPromoManager.h"
#include "promo/CrossPromotionDialog.h"
#include "promo/InappReviewManager.h"
#include "promo/PromoHost.h"
#include "promo/RateDialogOpener.h"

namespace {

// The live controller as the promotion layer sees it; every call checks that it is there.
class ControllerPromoHost : public PromoHost {
public:
    // With no controller, or with a current kind other than these two, the answer is Other, so the
    // caller always gets a usable value.
    ReplacedAd ReplacedKind() const override {
        if (!AdController::instance)
            return ReplacedAd::Other;
        switch (AdController::instance->cur_AdType) {
            case AdController::AdType::STATIC:
                return ReplacedAd::Static;
            case AdController::AdType::INTERSTITIAL:
                return ReplacedAd::Interstitial;
            default:
                return ReplacedAd::Other;
        }
    }
    // The three forwards below go to static functions of the controller and therefore need no
    // instance.
    void StaticAdClosed() override { AdController::StaticAdClosed(); }
    void VideoAdClosed() override { AdController::VideoAdClosed(); }
    void GaveReward() override { AdController::GaveReward(); }
    // The app-open code uses this mark up: its next show attempt is refused once, so no open ad
    // directly follows a promotion.
    void MarkFullScreenShown() override { AdConstants::IsAdWasShowing = true; }

    int NativeBannerPosition() const override {
        // -1 lies outside the valid positions 0 to 6 and so cannot be mistaken for a real place.
        return AdController::instance ? AdController::instance->nativebannerPosition : -1;
    }
    bool IsNativeBannerAdAvailable() const override {
        return AdController::instance && AdController::instance->IsNativeBannerAdAvailable();
    }
    // Hiding keeps the loaded view for a later show, whereas destroying it makes the next show
    // load again. Both clear the frame.
    void HideNativeBanner() override {
        if (AdController::instance)
            AdController::instance->HideBannerAd(AdController::BannerAdTypes::NATIVE);
    }
    void DestroyNativeBanner() override {
        if (AdController::instance)
            AdController::instance->DestroyBannerAd(AdController::BannerAdTypes::NATIVE);
    }
    void SubscribeNativeBannerShown(CrossPromotionDialog* dialog) override {
        // The entry is a dialog and method pair, and the removal below must name the same pair. It
        // is built from a plain pointer that does not keep the dialog alive, so a dialog has to
        // unsubscribe before it goes.
        AdController::nativeBannerShowMethod.Add({dialog, &CrossPromotionDialog::HideNativeBanner});
    }
    void UnsubscribeNativeBannerShown(CrossPromotionDialog* dialog) override {
        AdController::nativeBannerShowMethod.Remove(
            {dialog, &CrossPromotionDialog::HideNativeBanner});
    }

    bool ShouldDisplayRateMenu() const override { return AdConstants::shouldDisplayRateMenu(); }
    void UserHasRatedApp() override { AdConstants::userHasRatedApp(); }
    // Null without a controller; callers have to test it.
    InappReviewManager* ReviewManager() const override {
        return AdController::instance ? AdController::instance->iapInstance.get() : nullptr;
    }
    void SubscribeReviewDialog(RateDialogOpener* opener) override {
        AdController::reviewDialogMethod.Add({opener, &RateDialogOpener::OpenRateDialog});
    }
    void UnsubscribeReviewDialog(RateDialogOpener* opener) override {
        AdController::reviewDialogMethod.Remove({opener, &RateDialogOpener::OpenRateDialog});
    }
};

// Holds no state and lives as long as the program, so the installed pointer outlasts any single
// controller.
ControllerPromoHost g_host;

}  // namespace

void AdController::AttachPromotions() {
    // The component may be absent, which is why CanShowCrossPromotions tests the pointer.
    crossPromoManager = gameObject().GetComponent<CrossPromoManager>();
    PromoHost::Install(&g_host);
}

void AdController::DetachPromotions() {
    PromoHost::Uninstall(&g_host);
}

bool AdController::CanShowCrossPromotions() const {
    return showCrossPromotions && crossPromoManager && AdConstants::GetInternetStatus();
}

// A refusal ends here: no closed or reward step is run, so a caller that waits for one should ask
// CanShowCrossPromotions first.
void AdController::ShowCrossPromo(bool isRewarded) {
    if (!CanShowCrossPromotions()) {
        if (showLogs)
            eng::Log::Info("------ NO CROSS PROMOTION TO SHOW -------");
        return;
    }
    crossPromoManager->ShowCrossPromotion(isRewarded);
}

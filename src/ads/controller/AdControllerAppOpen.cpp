// The app-open ad: its loads (gated, and the ungated one of the logo scene), the two show
// attempts with the one-shot suppression after another full-screen ad, and its callbacks.
#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/adnetwork/AdNetworkClient.h"

using eng::adnet::AdValue;

// --- Loads --------------------------------------------------------------------------------------

void AdController::RequestAndLoadOpenAd() {
    // TryShowOpenAd raises isOpenAdBeingRequested and EndOpenAdShow lowers it, so despite its name
    // this test refuses a load while an ad is being shown, not while one is loading.
    if (!AdConstants::shouldDisplayAds() || isOpenAdBeingRequested ||
        !AdConstants::GetInternetStatus() || ANDROID_OPEN_ADS.empty() ||
        !AdConstants::showAppOpenAd)
        return;
    StartOpenAdLoad();
}

void AdController::RequestAppOpenAtStartOfGame() {
    StartOpenAdLoad();
}

// The held ad is given up before its successor is asked for. Until the load answers the slot is
// empty, and a show attempt in between returns false.
void AdController::StartOpenAdLoad() {
    if (!Network())
        return;
    if (showLogs)
        eng::Log::Info("---------- REQUESTING OPEN ADS ----------");
    if (openAd_) {
        // Compared while openAd_ still owns the object. EndOpenAdShow then nulls shownOpenAd_
        // before the reset below frees the ad, so the raw pointer is not left dangling.
        const bool onScreen = openAd_.get() == shownOpenAd_;
        openAd_->Destroy();
        if (onScreen)
            EndOpenAdShow();  // no closed callback follows a destroyed ad
    }
    openAd_.reset();
    const eng::Vec2 screen = world().screenSize();
    // A square screen counts as landscape; 1080 x 1920 gives portrait.
    const auto orientation = screen.x >= screen.y ? eng::adnet::ScreenOrientation::Landscape
                                                  : eng::adnet::ScreenOrientation::Portrait;
    auto post = MainThreadPoster();
    // Nothing marks a load in flight: a second request starts a second load, and whichever
    // completes last holds the slot.
    Network()->LoadAppOpenAd(
        ANDROID_OPEN_ADS, orientation, CreateAdRequest(),
        [post](std::unique_ptr<eng::adnet::AppOpenAd> ad,
               std::optional<eng::adnet::AdError> error) {
            // A lambda that captures a unique_ptr cannot be copied; the shared holder keeps the
            // posted step copyable, and frees the ad if the step is dropped without running.
            auto held = std::make_shared<std::unique_ptr<eng::adnet::AppOpenAd>>(std::move(ad));
            post([held, failed = error.has_value()](AdController& c) {
                c.LoadOpenAdCallBack(std::move(*held), failed);
            });
        });
}

// A failed load leaves the slot as it is, so an ad that an overlapping load delivered stays
// available.
void AdController::LoadOpenAdCallBack(std::unique_ptr<eng::adnet::AppOpenAd> appOpenAd,
                                      bool failed) {
    if (failed || !appOpenAd) {
        Callback_OpenAdLoadFailed();
        return;
    }
    if (openAd_ && openAd_.get() != shownOpenAd_)
        openAd_->Destroy();  // an earlier load of two that overlapped
    // Moving the owner does not move the ad: shownOpenAd_ still points at it, and EndOpenAdShow
    // releases it later.
    if (openAd_ && openAd_.get() == shownOpenAd_)
        spentOpenAd_ = std::move(openAd_);  // on screen: released after it closes
    openAd_ = std::move(appOpenAd);
    Callback_OpenAdLoaded();
}

void AdController::Callback_OpenAdLoaded() {
    if (showLogs)
        eng::Log::Info("------ OPEN AD LOADED -------");
}

void AdController::Callback_OpenAdLoadFailed() {
    if (showLogs)
        eng::Log::Info("------ LOAD FAILED OPEN AD -------");
}

// --- Show attempts ------------------------------------------------------------------------------

void AdController::ShowAdIfAvailable() {
    // A refusal with an ad still held starts no load. With IsAdWasShowing set and an ad ready, the
    // first call only clears the flag; the second shows that same ad.
    if (!TryShowOpenAd(true) && !openAd_)
        RequestAndLoadOpenAd();
}

void AdController::ShowAppOpenAdAtFirstTimeIfAvailable() {
    if (!TryShowOpenAd(false) && !openAd_)
        RequestAppOpenAtStartOfGame();
}

// True means that Show was called, not that the ad appeared: a failure comes later through
// Callback_OpenAdShowingFailed.
bool AdController::TryShowOpenAd(bool hideBanners) {
    if (!openAd_ || AdConstants::IsAdWasShowing || isOpenAdBeingRequested) {
        AdConstants::IsAdWasShowing = false;  // the suppression is used up
        return false;
    }
    isOpenAdBeingRequested = true;
    // Each show gets its own number. If show 2 has begun, a late closed callback of show 1 carries
    // 1, differs from openAdSerial_ and is ignored, so it cannot end the newer show.
    const unsigned serial = ++openAdSerial_;
    auto post = MainThreadPoster();
    const auto relay = [this, serial](SlotCallback step) { return Relay(serial, step); };
    openAd_->OnAdFullScreenContentClosed += relay(&AdController::Callback_OpenAdClosed);
    openAd_->OnAdFullScreenContentFailed +=
        [r = relay(&AdController::Callback_OpenAdShowingFailed)](const eng::adnet::AdError&) {
            r();
        };
    openAd_->OnAdFullScreenContentOpened += relay(&AdController::Callback_OpenAdAdShowing);
    if (sendAdPaidEvents) {
        openAd_->OnAdPaid += [post, serial](const AdValue& value) {
            // The value is copied into the step, as the reference may not outlive the callback.
            post([serial, value](AdController& c) { c.CallBack_OpenAdPaidEvent(serial, value); });
        };
    }
    if (hideBanners)
        HideBannersBeforeOpenAd();
    // Set before Show, so that a load request or a callback can already recognise the ad as the
    // one on screen.
    shownOpenAd_ = openAd_.get();
    openAd_->Show();
    return true;
}

// --- Callbacks ----------------------------------------------------------------------------------

void AdController::Callback_OpenAdAdShowing(unsigned serial) {
    if (serial != openAdSerial_)
        return;
    if (showLogs)
        eng::Log::Info("------ SHOWING OPEN AD -------");
    ReportShowing("OPEN AD");
}

void AdController::Callback_OpenAdShowingFailed(unsigned serial) {
    if (serial != openAdSerial_)
        return;
    if (showLogs)
        eng::Log::Info("------ SHOWING FAILED OPEN AD -------");
    // Must come before the request, whose gate refuses while isOpenAdBeingRequested is set.
    EndOpenAdShow();
    RequestAndLoadOpenAd();
}

void AdController::Callback_OpenAdClosed(unsigned serial) {
    if (serial != openAdSerial_)
        return;
    fullScreenCap.NoteClosed(world().clock().realTime);
    if (showLogs)
        eng::Log::Info("------ CLOSED OPEN AD -------");
    EndOpenAdShow();
    // Left set, the flag would make the next show attempt refuse once.
    AdConstants::IsAdWasShowing = false;
    RequestAndLoadOpenAd();
}

void AdController::CallBack_OpenAdPaidEvent(unsigned serial, const AdValue& value) {
    if (serial != openAdSerial_)
        return;
    eng::Log::Info("------ PAID EVENT OPEN AD -------");
    ReportPaid("OPEN_AD", shownOpenAd_, value);
}

// Ends a show whether the ad closed, failed or was destroyed for a new load. The pointer is nulled
// before spentOpenAd_ is released, since it may point to that very ad. openAd_ is not touched.
void AdController::EndOpenAdShow() {
    isOpenAdBeingRequested = false;
    shownOpenAd_ = nullptr;
    spentOpenAd_.reset();
}

void AdController::HideBannersBeforeOpenAd() {
    // Hiding also clears the frames behind them; the adaptive banner stays.
    HideBannerAd(BannerAdTypes::BANNER);
    HideBannerAd(BannerAdTypes::NATIVE);
}

// The three banner kinds: show requests with their gates, re-showing a held view without a
// new load, hide and destroy, and the network's callbacks (handed to the main thread).
#include "ads/banner/BannerBgManager.h"
#include "ads/config/RemoteSwitch.h"
#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "analytics/VantorAnalysisManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/adnetwork/AdNetworkClient.h"

using eng::adnet::AdSize;
using eng::adnet::AdValue;
using eng::adnet::BannerView;

namespace {

void Analysis(const std::string& name) {
    if (VantorAnalysisManager::Instance)
        VantorAnalysisManager::Instance->AdAnalysis(name);
}

}  // namespace

// --- Show, hide, destroy ---------------------------------------------------------------------

void AdController::AttachBannerBackground() {
    // A painter once attached is kept, even if showBannerBackground is switched off afterwards.
    if (bannerBGScript || !showBannerBackground)
        return;
    // The scene's own painter (its colours and border) when the object has one.
    bannerBGScript = gameObject().GetComponent<BannerBgManager>();
    if (!bannerBGScript)
        bannerBGScript = gameObject().AddComponent<BannerBgManager>();
}

// Null when the background is off and no painter was attached before, so callers test the result.
BannerBgManager* AdController::Painter() {
    AttachBannerBackground();  // the setting may have been switched on since the creation
    return bannerBGScript.get();
}

// Reachability is tested first: without a network no painter is attached and no frame is drawn.
BannerBgManager* AdController::PainterWhenReachable() {
    return AdConstants::isInternetReachable() ? Painter() : nullptr;
}

// Checks what the three kinds share, then hands over to the kind's own request, which tests its
// unit id, switch, position and running load. Nothing is queued when a check fails; the caller has
// to ask again.
void AdController::ShowBannerAd(BannerAdTypes type) {
    if (!AdConstants::shouldDisplayAds())
        return;
    if (!AdConstants::GetInternetStatus()) {
        // The framework has no internet, the phone a network: the frame stands in at its
        // default size.
        if (BannerBgManager* painter = PainterWhenReachable()) {
            if (type == BannerAdTypes::BANNER)
                painter->SetDefaultBannerSize();
            else if (type == BannerAdTypes::ADAPTIVE)
                painter->SetDefaultAdaptiveBannerSize();
            else
                painter->SetDefaultNativeSize();
        }
        return;
    }
    switch (type) {
        case BannerAdTypes::BANNER:
            RequestBannerAd();
            break;
        case BannerAdTypes::ADAPTIVE:
            RequestAdaptiveBannerAd();
            break;
        case BannerAdTypes::NATIVE:
            RequestNativeBannerAd();
            break;
    }
}

// The remote switch is read only in this overload; a call that names the BANNER type directly goes
// past it.
void AdController::ShowBannerAd() {
    if (RemoteSwitch::Read(world(), RemoteSwitches::BannerAdActive))
        ShowBannerAd(BannerAdTypes::BANNER);
}

void AdController::showNativeBannerAd() {
    if (RemoteSwitch::Read(world(), RemoteSwitches::BigBannerAdActive))
        ShowBannerAd(BannerAdTypes::NATIVE);
}

// Returns the owning slot itself, not the view, so CreateBanner can fill it and DestroyView can
// empty it through the same reference. The slot may be empty.
std::unique_ptr<BannerView>& AdController::BannerViewOf(BannerAdTypes type) {
    switch (type) {
        case BannerAdTypes::ADAPTIVE:
            return adaptiveBannerView;
        case BannerAdTypes::NATIVE:
            return nativeBannerView;
        case BannerAdTypes::BANNER:
            break;
    }
    return bannerView;
}

// The view stays in its slot, so the next show request of the kind shows it again without a load.
// A load still running goes on, and its request flag stays set.
void AdController::HideView(BannerAdTypes type) {
    if (auto& view = BannerViewOf(type))
        view->Hide();
}

// Emptying the slot is also what makes CurrentBanner reject callbacks still on their way from this
// view. The frame behind it is left alone; DestroyBannerAd clears that too.
void AdController::DestroyView(BannerAdTypes type) {
    auto& view = BannerViewOf(type);
    if (view)
        view->Destroy();
    view.reset();
    // The dropped view's callbacks are ignored, so its load can never clear the flag: the next
    // show request of the kind loads a new view.
    if (type == BannerAdTypes::BANNER)
        isBannerAdBeingRequested = false;
    else if (type == BannerAdTypes::ADAPTIVE)
        isAdaptiveBannerBeingRequested = false;
    else
        isNativeBannerAdBeingRequested = false;
}

void AdController::ClearFrame(BannerAdTypes type) {
    // Painter, not PainterWhenReachable: a frame has to be removable while the phone is offline.
    BannerBgManager* painter = Painter();
    if (!painter)
        return;
    if (type == BannerAdTypes::BANNER)
        painter->DestroyBannerBG();
    else if (type == BannerAdTypes::ADAPTIVE)
        painter->DestroyAdaptiveBannerBG();
    else
        painter->DestroyNativeG();
}

// The view is kept for a later show and only its frame is cleared, which the next request draws
// again.
void AdController::HideBannerAd(BannerAdTypes type) {
    HideView(type);
    ClearFrame(type);
}

void AdController::DestroyBannerAd(BannerAdTypes type) {
    DestroyView(type);
    ClearFrame(type);
}

// Unlike DestroyBannerAd, this and the five functions below act on the view alone and leave the
// frame standing.
void AdController::DestroyAdmobBannerAd() {
    DestroyView(BannerAdTypes::BANNER);
}
void AdController::DestroyAdmobAdaptiveAd() {
    DestroyView(BannerAdTypes::ADAPTIVE);
}
void AdController::DestroyAdmobNativeAd() {
    DestroyView(BannerAdTypes::NATIVE);
}
void AdController::HideAdmobBannerAd() {
    HideView(BannerAdTypes::BANNER);
}
void AdController::HideAdmobAdaptiveBannerAd() {
    HideView(BannerAdTypes::ADAPTIVE);
}
void AdController::HideAdmobNativeAd() {
    HideView(BannerAdTypes::NATIVE);
}

// --- Requests ----------------------------------------------------------------------------------

void AdController::CreateBanner(BannerAdTypes type, const std::string& unitId, const AdSize& size,
                                int position, const BannerCallbacks& callbacks) {
    // Callers make sure that Network() is there, that the slot is empty and that the position
    // passed KnownPosition, since the cast below checks nothing. Each kind counts its own views,
    // so a new native view does not invalidate the callbacks of a standard banner.
    unsigned& serial = type == BannerAdTypes::BANNER     ? bannerSerial_
                       : type == BannerAdTypes::ADAPTIVE ? adaptiveSerial_
                                                         : nativeSerial_;
    // The handlers capture this number by value. If view 1 is dropped and view 2 created, a late
    // failure of view 1 still reports 1; without the number it would destroy view 2.
    const unsigned id = ++serial;
    auto& view = BannerViewOf(type);
    view = Network()->CreateBannerView(unitId, size, static_cast<eng::adnet::AdPosition>(position));
    // The network calls back on its own thread: the steps run on the main thread.
    auto post = MainThreadPoster();
    // The callback is a member pointer that is called on the controller the poster supplies, so
    // the handler captures no this pointer. All handlers are attached before the caller starts the
    // load, so no answer is missed.
    view->OnAdLoaded +=
        [post, cb = callbacks.loaded, id] { post([cb, id](AdController& c) { (c.*cb)(id); }); };
    view->OnAdFailedToLoad += [post, cb = callbacks.failed, id](const eng::adnet::AdError&) {
        post([cb, id](AdController& c) { (c.*cb)(id); });
    };
    view->OnAdOpening +=
        [post, cb = callbacks.showing, id] { post([cb, id](AdController& c) { (c.*cb)(id); }); };
    // Read once for each view: changing the setting later affects only views created after the
    // change.
    if (sendAdPaidEvents) {
        view->OnAdPaid += [post, cb = callbacks.paid, id](const AdValue& value) {
            post([cb, id, value](AdController& c) { (c.*cb)(id, value); });
        };
    }
}

namespace {

// A position setting outside the network's seven places would make a view nowhere.
bool KnownPosition(int position) {
    // Both ends count: 0 and 6 pass, -1 and 7 do not.
    return position >= 0 && position <= 6;
}

}  // namespace

void AdController::RequestBannerAd() {
    // A missing unit id, a running load, a switched-off kind, no network client and a bad position
    // all end the same way: no request, and the frame at its default size. A repeated request
    // during a load lands here too.
    if (ANDROID_Banner.empty() || isBannerAdBeingRequested || !AdConstants::showBannerAd ||
        !Network() || !KnownPosition(banner_Position)) {
        if (BannerBgManager* painter = Painter())
            painter->SetDefaultBannerSize();
        return;
    }
    if (showLogs)
        eng::Log::Info("------ REQUESTING BANNER AD -------");
    // With the request flag down, a view in the slot has already had a good answer, because a
    // failed load destroys its view. Showing it is enough, and the success step runs just as after
    // a fresh load.
    if (bannerView) {
        if (BannerBgManager* painter = PainterWhenReachable())
            painter->SetBannerSize(*bannerView);
        bannerView->Show();
        BannerAdLoadingSuccessful();
        return;
    }
    // The chosen size is kept in the member as well as passed to the new view.
    Banner_adSize = HasSmartbanner ? AdSize::SmartBanner() : AdSize::Banner();
    CreateBanner(
        BannerAdTypes::BANNER, ANDROID_Banner, Banner_adSize, banner_Position,
        {&AdController::Callback_BannerAdLoaded, &AdController::Callback_BannerAdLoadFailed,
         &AdController::Callback_BannerAdShowing, &AdController::Callback_BannerAdPaidEvent});
    if (BannerBgManager* painter = PainterWhenReachable())
        painter->SetBannerSize(*bannerView);  // a view knows its pixels before it loads
    // Raised before LoadAd, so that the answer lowers it again. Set afterwards, it could overwrite
    // a quick answer and block further requests for this kind.
    isBannerAdBeingRequested = true;
    bannerView->LoadAd(CreateAdRequest());
}

void AdController::RequestAdaptiveBannerAd() {
    // The adaptive kind uses the same unit id as the standard banner but has its own switch, flag
    // and position, so both can be held at once.
    if (ANDROID_Banner.empty() || isAdaptiveBannerBeingRequested ||
        !AdConstants::showAdaptiveBannerAd || !Network() ||
        !KnownPosition(adaptiveBannerPosition)) {
        if (BannerBgManager* painter = PainterWhenReachable())
            painter->SetDefaultAdaptiveBannerSize();
        return;
    }
    if (showLogs)
        eng::Log::Info("------ REQUESTING ADAPTIVE BANNER AD -------");
    // As with the standard banner, a held view is shown again without a load and the success step
    // is repeated.
    if (adaptiveBannerView) {
        adaptiveBannerView->Show();
        if (BannerBgManager* painter = PainterWhenReachable())
            painter->SetAdaptivBannerSize(*adaptiveBannerView);
        AdaptiveBannerAdLoadingSuccessful();
        return;
    }
    // The width asked for is the full one, and the network derives the height from it. That is why
    // the frame is measured from the created view and not from a constant.
    CreateBanner(BannerAdTypes::ADAPTIVE, ANDROID_Banner,
                 AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
                 adaptiveBannerPosition,
                 {&AdController::Callback_AdaptiveBannerAdLoaded,
                  &AdController::Callback_AdaptiveBannerAdLoadFailed,
                  &AdController::Callback_AdaptiveBannerAdShowing,
                  &AdController::Callback_AdaptiveBannerPaidEvent});
    if (BannerBgManager* painter = PainterWhenReachable())
        painter->SetAdaptivBannerSize(*adaptiveBannerView);
    isAdaptiveBannerBeingRequested = true;
    adaptiveBannerView->LoadAd(CreateAdRequest());
}

void AdController::RequestNativeBannerAd(int /*width*/, int /*adaptivBanner_Pos*/) {
    // Same gates as the other kinds, with the native kind's own unit id, switch, flag and
    // position.
    if (ANDROID_NativeBanner.empty() || isNativeBannerAdBeingRequested ||
        !AdConstants::showNativeBannerAd || !Network() || !KnownPosition(nativebannerPosition)) {
        if (BannerBgManager* painter = PainterWhenReachable())
            painter->SetDefaultNativeSize();
        return;
    }
    if (showLogs)
        eng::Log::Info("------ REQUESTING NATIVE BANNER AD -------");
    // A view that was hidden, for example before an app-open ad, comes back here: frame first,
    // then the view, then the same step that follows a finished load.
    if (nativeBannerView) {
        if (BannerBgManager* painter = PainterWhenReachable())
            painter->SetNativeSize(*nativeBannerView);
        nativeBannerView->Show();
        NativeBannerShow();
        return;
    }
    // This kind is an ordinary banner view of medium rectangle size, so it shares CreateBanner and
    // the serial check with the others.
    CreateBanner(BannerAdTypes::NATIVE, ANDROID_NativeBanner, AdSize::MediumRectangle(),
                 nativebannerPosition,
                 {&AdController::Callback_NativeBannerAdLoaded,
                  &AdController::Callback_NativeBannerAdLoadFailed,
                  &AdController::Callback_NativeBannerAdShowing,
                  &AdController::Callback_NativeBannerAdPaidEvent});
    if (BannerBgManager* painter = PainterWhenReachable())
        painter->SetNativeSize(*nativeBannerView);
    isNativeBannerAdBeingRequested = true;
    nativeBannerView->LoadAd(CreateAdRequest());
}

// --- Callbacks ---------------------------------------------------------------------------------

bool AdController::CurrentBanner(BannerAdTypes type, unsigned serial) {
    // Both tests are needed. After view 3 is destroyed the counter still reads 3, so only the
    // empty slot rejects its late callbacks; once view 4 fills the slot, only the number does.
    const unsigned current = type == BannerAdTypes::BANNER     ? bannerSerial_
                             : type == BannerAdTypes::ADAPTIVE ? adaptiveSerial_
                                                               : nativeSerial_;
    return serial == current && BannerViewOf(type) != nullptr;
}

// The view is used without a test, so callers must have passed CurrentBanner first, as the three
// paid callbacks do.
void AdController::SendBannerPaid(BannerAdTypes type, const AdValue& value) {
    if (!VantorAnalysisManager::Instance)
        return;
    const eng::adnet::ResponseInfo info = BannerViewOf(type)->GetResponseInfo();
    PaidImpression impression;
    // Micros are millionths of the currency unit: 2500 stands for 0.0025.
    impression.valueMicros = value.valueMicros;
    // An empty currency or adapter name is not copied, so the impression keeps its own default for
    // that field.
    if (!value.currencyCode.empty())
        impression.currencyCode = value.currencyCode;
    impression.precision = eng::adnet::PrecisionName(value.precision);
    if (!info.mediationAdapterClassName.empty())
        impression.adapterClassName = info.mediationAdapterClassName;
    const char* name = type == BannerAdTypes::BANNER     ? "BANNER"
                       : type == BannerAdTypes::ADAPTIVE ? "ADAPTIVE"
                                                         : "NATIVE";
    VantorAnalysisManager::Instance->PaidAdAnalytics(name, impression);
}

void AdController::Callback_BannerAdLoaded(unsigned serial) {
    if (!CurrentBanner(BannerAdTypes::BANNER, serial))
        return;  // answered for a view this kind has since let go
    if (showLogs)
        eng::Log::Info("------ BANNER AD LOADED -------");
    Analysis("BANNER");
    // From here a new show request no longer counts as a repeat and finds the loaded view in its
    // slot.
    isBannerAdBeingRequested = false;
    BannerAdLoadingSuccessful();
}

// The serial check matters most here, because this callback destroys whatever view the slot holds.
// Afterwards the slot is empty, so the next show request creates a new view and loads again; no
// retry is started here.
void AdController::Callback_BannerAdLoadFailed(unsigned serial) {
    if (!CurrentBanner(BannerAdTypes::BANNER, serial))
        return;
    if (showLogs)
        eng::Log::Info("------ LOAD FAILED BANNER AD -------");
    isBannerAdBeingRequested = false;
    DestroyView(BannerAdTypes::BANNER);  // the frame keeps marking the banner's place
    BannerLoadingFailed();
}

void AdController::Callback_BannerAdShowing(unsigned serial) {
    if (!CurrentBanner(BannerAdTypes::BANNER, serial))
        return;
    if (showLogs)
        eng::Log::Info("------ SHOWING BANNER AD -------");
    // Opening also ends the request, so the flag is down whichever of the two callbacks runs
    // first.
    isBannerAdBeingRequested = false;
    Analysis("BANNER");
}

void AdController::Callback_BannerAdPaidEvent(unsigned serial, const AdValue& value) {
    if (!CurrentBanner(BannerAdTypes::BANNER, serial))
        return;
    // Written whatever showLogs says, unlike the load and show messages.
    eng::Log::Info("------ PAID EVENT BannerAd -------");
    SendBannerPaid(BannerAdTypes::BANNER, value);
}

// Follows the standard banner's steps on the adaptive slot and flag; the analysis name is
// ADAPTIVE_BANNER, while paid events of this kind go out as ADAPTIVE.
void AdController::Callback_AdaptiveBannerAdLoaded(unsigned serial) {
    if (!CurrentBanner(BannerAdTypes::ADAPTIVE, serial))
        return;
    if (showLogs)
        eng::Log::Info("------ ADAPTIVE BANNER AD LOADED -------");
    Analysis("ADAPTIVE_BANNER");
    isAdaptiveBannerBeingRequested = false;
    AdaptiveBannerAdLoadingSuccessful();
}

void AdController::Callback_AdaptiveBannerAdLoadFailed(unsigned serial) {
    if (!CurrentBanner(BannerAdTypes::ADAPTIVE, serial))
        return;
    if (showLogs)
        eng::Log::Info("------ LOAD FAILED ADAPTIVE BANNER AD -------");
    isAdaptiveBannerBeingRequested = false;
    // Only the view goes; its frame stays, as for the standard banner.
    DestroyView(BannerAdTypes::ADAPTIVE);
    AdaptiveBannerLoadingFailed();
}

void AdController::Callback_AdaptiveBannerAdShowing(unsigned serial) {
    if (!CurrentBanner(BannerAdTypes::ADAPTIVE, serial))
        return;
    if (showLogs)
        eng::Log::Info("------ SHOWING ADAPTIVE BANNER AD -------");
    Analysis("ADAPTIVE_BANNER");
    isAdaptiveBannerBeingRequested = false;
}

// A paid event that arrives after the view was destroyed or replaced is dropped, because the
// response info could no longer be read from the view that earned it.
void AdController::Callback_AdaptiveBannerPaidEvent(unsigned serial, const AdValue& value) {
    if (!CurrentBanner(BannerAdTypes::ADAPTIVE, serial))
        return;
    eng::Log::Info("------ PAID EVENT Adaptive BannerAd -------");
    SendBannerPaid(BannerAdTypes::ADAPTIVE, value);
}

void AdController::Callback_NativeBannerAdLoaded(unsigned serial) {
    if (!CurrentBanner(BannerAdTypes::NATIVE, serial))
        return;
    if (showLogs)
        eng::Log::Info("------ NATIVE BANNER AD LOADED -------");
    Analysis("NATIVE_BANNER");
    isNativeBannerAdBeingRequested = false;
    // The same step as for a held view that is shown again, so whatever depends on it runs in both
    // cases.
    NativeBannerShow();
}

void AdController::Callback_NativeBannerAdLoadFailed(unsigned serial) {
    if (!CurrentBanner(BannerAdTypes::NATIVE, serial))
        return;
    if (showLogs)
        eng::Log::Info("------ LOAD FAILED NATIVE BANNER AD -------");
    // Comes before NativeBannerLoadingFailed, so that this step already finds the slot empty and
    // the flag down, and a new request made from it would not be refused as a repeat.
    DestroyView(BannerAdTypes::NATIVE);
    isNativeBannerAdBeingRequested = false;
    NativeBannerLoadingFailed();
}

// Unlike the other two kinds, opening records no analysis; only the load does.
void AdController::Callback_NativeBannerAdShowing(unsigned serial) {
    if (!CurrentBanner(BannerAdTypes::NATIVE, serial))
        return;
    if (showLogs)
        eng::Log::Info("------ SHOWING NATIVE BANNER AD -------");
    isNativeBannerAdBeingRequested = false;
}

void AdController::Callback_NativeBannerAdPaidEvent(unsigned serial, const AdValue& value) {
    if (!CurrentBanner(BannerAdTypes::NATIVE, serial))
        return;
    SendBannerPaid(BannerAdTypes::NATIVE, value);
    eng::Log::Info("------ PAID EVENT NATIVE BANNER -------");
}

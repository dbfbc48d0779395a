// The two interstitial slots, STATIC and INTERSTITIAL: their gates, their place in the load
// queue, the chain of the first load flow, the show requests and every network callback.
#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "analytics/VantorAnalysisManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/adnetwork/AdNetworkClient.h"

using eng::adnet::InterstitialAd;

// Builds an ad with all its handlers attached but does not start the load, so no answer can arrive
// before someone listens. The caller must have tested Network() for null and must pass a serial
// that is new for its slot.
std::unique_ptr<InterstitialAd> AdController::NewInterstitial(const std::string& unitId,
                                                              unsigned serial,
                                                              const InterstitialCallbacks& cb) {
    std::unique_ptr<InterstitialAd> ad = Network()->CreateInterstitialAd(unitId);
    // The network calls back on its own thread: the steps run on the main thread.
    auto post = MainThreadPoster();
    // This lambda holds a bare this, which is fine because it is only called inside this function.
    // The handlers it returns hold the poster and the serial instead.
    const auto relay = [this, serial](SlotCallback step) { return Relay(serial, step); };
    ad->OnAdLoaded += relay(cb.loaded);
    // The slot callbacks take only a serial, so the error is dropped here and a failure is handled
    // alike whatever its cause.
    ad->OnAdFailedToLoad += [r = relay(cb.failed)](const eng::adnet::AdError&) { r(); };
    ad->OnAdFullScreenContentOpened += relay(cb.showing);
    ad->OnAdFullScreenContentFailed +=
        [r = relay(cb.showFailed)](const eng::adnet::AdError&) { r(); };
    ad->OnAdFullScreenContentClosed += relay(cb.closed);
    // The switch is read when the ad is created. Changing it later affects only ads requested
    // afterwards.
    if (sendAdPaidEvents) {
        // The value is copied into the posted step, because the step runs later and the reference
        // belongs to the network's call.
        ad->OnAdPaid += [post, serial, paid = cb.paid](const eng::adnet::AdValue& value) {
            post([serial, paid, value](AdController& c) { (c.*paid)(serial, value); });
        };
    }
    return ad;
}

// Works in two stages: the outer function runs on the network's thread and does nothing but post,
// and the inner one runs the step with the controller that the poster hands it. The serial travels
// along so that the step can tell whether its ad is still the current one.
std::function<void()> AdController::Relay(unsigned serial, SlotCallback step) {
    auto post = MainThreadPoster();
    return [post, serial, step] { post([serial, step](AdController& c) { (c.*step)(serial); }); };
}

PaidImpression AdController::PaidImpressionOf(const eng::adnet::FullScreenAd* ad,
                                              const eng::adnet::AdValue& value) {
    PaidImpression impression;
    impression.valueMicros = value.valueMicros;
    impression.currencyCode = value.currencyCode;
    impression.precision = eng::adnet::PrecisionName(value.precision);
    // The ad may be null, as a slot can be empty by the time a paid event is handled. An empty
    // adapter name leaves the default of PaidImpression in place.
    const std::string adapter = ad ? ad->GetResponseInfo().mediationAdapterClassName : "";
    if (!adapter.empty())
        impression.adapterClassName = adapter;
    return impression;
}

void AdController::ReportPaid(const char* kind, const eng::adnet::FullScreenAd* ad,
                              const eng::adnet::AdValue& value) {
    if (VantorAnalysisManager::Instance)
        VantorAnalysisManager::Instance->PaidAdAnalytics(kind, PaidImpressionOf(ad, value));
}

void AdController::ReportShowing(const char* kind) {
    if (VantorAnalysisManager::Instance)
        VantorAnalysisManager::Instance->AdAnalysis(kind);
}

void AdController::RequestAndLoadStaticlAd() {
    const std::string& unitId = ANDROID_Static;
    // The gates come before AdmitOrDefer, so a request that could not load anyway never asks for a
    // place in the queue.
    if (unitId.empty() || !AdConstants::shouldDisplayAds() || !AdConstants::GetInternetStatus() ||
        !AdConstants::showStaticAd || !Network()) {
        isStaticAdBeingRequested = false;
        // During the first load flow the interstitial request normally follows from
        // AfterStaticLoad. With no static load there is no such answer, so the chain is carried on
        // from here.
        if (!isFirstAdsFlowdone)
            RequestAndLoadInterstitialAd();
        return;
    }
    if (isStaticAdBeingRequested)
        return;
    // A request that is not admitted leaves before DestroyStaticAd, so an ad already in the slot
    // survives the wait.
    if (!AdmitOrDefer(AdType::STATIC))
        return;
    if (showLogs)
        eng::Log::Info("------ REQUESTING STATIC AD -------");
    DestroyStaticAd();
    // Raising the serial makes every callback of the replaced ad stale. The callbacks are given by
    // position, in the order loaded, failed, showing, show failed, closed, paid; swapping two of
    // the same signature would still compile.
    staticAd_ = NewInterstitial(
        unitId, ++staticSerial_,
        {&AdController::Callback_StaticAdLoaded, &AdController::Callback_StaticAdLoadFailed,
         &AdController::Callback_StaticAdShowing, &AdController::Callback_StaticAdShowingFailed,
         &AdController::Callback_StaticAdClosed, &AdController::Callback_StaticAdPaidEvent});
    // Set before the load starts and cleared by its answer; until then further requests for this
    // slot return early and do not replace the loading ad.
    isStaticAdBeingRequested = true;
    staticAd_->LoadAd(CreateAdRequest());
}

void AdController::RequestAndLoadInterstitialAd() {
    const std::string& unitId = ANDROID_Interstitial;
    if (unitId.empty() || !AdConstants::shouldDisplayAds() || !AdConstants::GetInternetStatus() ||
        isInterstitialAdBeingRequested || !AdConstants::showInterstitialAd || !Network())
        return;
    // As in the static slot, the old ad is destroyed only once the request is admitted. A refused
    // request here leads to no further load, since the interstitial comes after the static ad in
    // the chain.
    if (!AdmitOrDefer(AdType::INTERSTITIAL))
        return;
    if (showLogs)
        eng::Log::Info("------ REQUESTING INTERSITIAL AD -------");
    DestroyInterstitialAd();
    interstitialAd_ = NewInterstitial(unitId, ++interstitialSerial_,
                                      {&AdController::Callback_InterstitialAdLoaded,
                                       &AdController::Callback_InterstitialAdLoadFailed,
                                       &AdController::Callback_InterstitialAdShowing,
                                       &AdController::Callback_InterstitialAdShowingFailed,
                                       &AdController::Callback_InterstitialAdClosed,
                                       &AdController::Callback_InterstitialAdPaidEvent});
    isInterstitialAdBeingRequested = true;
    interstitialAd_->LoadAd(CreateAdRequest());
}

// Does nothing harmful on an empty slot. The serial is left alone, which is why the load callbacks
// test the pointer as well: an answer to an ad destroyed without a successor still carries the
// current serial.
void AdController::DestroyStaticAd() {
    if (staticAd_)
        staticAd_->Destroy();
    staticAd_.reset();
}

void AdController::DestroyInterstitialAd() {
    if (interstitialAd_)
        interstitialAd_->Destroy();
    interstitialAd_.reset();
}

// --- Show requests ------------------------------------------------------------------------------

void AdController::ShowStatic() {
    // Only the presence of an ad is tested, not its readiness. An empty slot does nothing at all,
    // while an ad still loading goes on to ShowStaticAd and brings up a promotion. The cap is
    // tested in ShowAd, not here.
    if (AdConstants::shouldDisplayAds() && AdConstants::GetInternetStatus() && staticAd_)
        ShowStaticAd(false);
}

void AdController::ShowInterstitial() {
    if (AdConstants::shouldDisplayAds() && AdConstants::GetInternetStatus() && interstitialAd_)
        ShowInterstitialAd(false);
}

void AdController::ShowStaticAd(bool /*isShowLoading*/) {
    // Noted before the readiness test, so OnAdLoadingComplete can repeat this request even when
    // the ad was not ready.
    cur_AdType = AdType::STATIC;
    if (staticAd_ && staticAd_->IsLoaded()) {
        adtypeToShow = "Static";
        // Nothing is shown yet: this opens the count-down panel, and ShowStaticAdAfterCounter
        // makes the actual show.
        EnableCounterBeforeAd();
        return;
    }
    if (showLogs)
        eng::Log::Info("------ STATIC AD IS NOT READY YET -------");
    // The promotion fills this moment and the request prepares a later one. If a load is already
    // running, the request returns without disturbing it.
    ShowCrossPromo(false);
    RequestAndLoadStaticlAd();
}

void AdController::ShowInterstitialAd(bool /*isShowLoading*/) {
    cur_AdType = AdType::INTERSTITIAL;
    if (interstitialAd_ && interstitialAd_->IsLoaded()) {
        adtypeToShow = "Interstial";
        EnableCounterBeforeAd();
        return;
    }
    ShowCrossPromo(false);
    RequestAndLoadInterstitialAd();
    if (showLogs)
        eng::Log::Info("------ INTERSTITIAL AD IS NOT READY YET -------");
}

// --- Callbacks ---------------------------------------------------------------------------------

void AdController::Callback_StaticAdLoaded(unsigned serial) {
    if (serial != staticSerial_ || !staticAd_)
        return;  // answered for an ad this slot has since replaced
    eng::Log::Info("------ STATIC AD LOADED -------");
    isStaticAdLoaded = true;
    // Cleared before AfterStaticLoad, because a request made from the hook or from the chain would
    // otherwise take the slot for one still loading.
    isStaticAdBeingRequested = false;
    StaticAdLoaded();
    AfterStaticLoad();
}

void AdController::Callback_StaticAdLoadFailed(unsigned serial) {
    if (serial != staticSerial_ || !staticAd_)
        return;
    eng::Log::Info("(------  LOAD FAILED STATIC AD ------");
    DestroyStaticAd();
    // True after a failure as well, so the flag says that the load was answered, not that an ad is
    // there. ShowStaticAd asks the ad itself through IsLoaded.
    isStaticAdLoaded = true;
    isStaticAdBeingRequested = false;
    StaticAdLoadFailed();
    AfterStaticLoad();
}

void AdController::Callback_InterstitialAdLoaded(unsigned serial) {
    if (serial != interstitialSerial_ || !interstitialAd_)
        return;
    eng::Log::Info("(------ INTERSTITIAL AD LOADED ------");
    isInterstitialLoaded = true;
    isInterstitialAdBeingRequested = false;
    VideoAdLoaded();
    AfterInterstitialLoad();
}

void AdController::Callback_InterstitialAdLoadFailed(unsigned serial) {
    if (serial != interstitialSerial_ || !interstitialAd_)
        return;
    eng::Log::Info("(------ LOAD FAILED INTERSTITIAL AD ------");
    DestroyInterstitialAd();
    isInterstitialLoaded = true;
    isInterstitialAdBeingRequested = false;
    VideoAdLoadFailed();
    AfterInterstitialLoad();
}

// In the first flow the static answer, good or bad, starts the interstitial load. Afterwards the
// two slots count as one family that is released when neither is loading: if the static ad answers
// while the interstitial still loads, nothing happens here and AfterInterstitialLoad does the
// release.
void AdController::AfterStaticLoad() {
    if (!isFirstAdsFlowdone) {
        RequestAndLoadInterstitialAd();
        return;
    }
    if (!isInterstitialAdBeingRequested)
        ReleaseAfterInterstitialFamilyLoad();
}

void AdController::AfterInterstitialLoad() {
    if (!isFirstAdsFlowdone || isStaticAdBeingRequested)
        return;
    ReleaseAfterInterstitialFamilyLoad();
}

void AdController::Callback_StaticAdShowing(unsigned serial) {
    // The show callbacks test the serial alone, as they do not touch the ad object and an empty
    // slot does not matter to them.
    if (serial != staticSerial_)
        return;
    eng::Log::Info("(------ SHOWING STATIC AD ------");
    ReportShowing("STATIC");
    isStaticAdBeingRequested = false;
    StaticAdShowing();
}

void AdController::Callback_StaticAdShowingFailed(unsigned serial) {
    if (serial != staticSerial_)
        return;
    eng::Log::Info("(------ SHOWING FAILED STATIC AD ------");
    isStaticAdBeingRequested = false;
    StaticAdShowingFailed();
}

void AdController::Callback_StaticAdClosed(unsigned serial) {
    if (serial != staticSerial_)
        return;
    eng::Log::Info("(------ CLOSED STATIC AD ------");
    // Taken from the same real-time clock that ShowAd passes to the cap's Check; another clock
    // would make the two times incomparable.
    fullScreenCap.NoteClosed(world().clock().realTime);
    // Must be cleared before the reload two steps down, which returns at once while this flag is
    // set.
    isStaticAdBeingRequested = false;
    // Tells the app-open show that the coming return of focus is due to this ad and not to the
    // player coming back.
    AdConstants::IsAdWasShowing = true;
    RequestAndLoadStaticlAd();  // the static slot reloads before its closed hook runs
    StaticAdClosed();
}

void AdController::Callback_StaticAdPaidEvent(unsigned serial, const eng::adnet::AdValue& value) {
    if (serial != staticSerial_)
        return;
    eng::Log::Info("(------ PAID EVENT STATIC AD ------");
    // The slot's pointer may be null here, and ReportPaid then sends the value without an adapter
    // name of its own.
    ReportPaid("STATIC", staticAd_.get(), value);
}

void AdController::Callback_InterstitialAdShowing(unsigned serial) {
    if (serial != interstitialSerial_)
        return;
    eng::Log::Info("(------ SHOWING INTERSTITIAL AD ------");
    ReportShowing("INTERSTITIAL");
    isInterstitialAdBeingRequested = false;
    VideoAdShowing();
}

void AdController::Callback_InterstitialAdShowingFailed(unsigned serial) {
    if (serial != interstitialSerial_)
        return;
    eng::Log::Info("(------ SHOWING FAILED INTERSTITIAL AD ------");
    isInterstitialAdBeingRequested = false;
    VideoAdShowingFailed();
}

void AdController::Callback_InterstitialAdClosed(unsigned serial) {
    if (serial != interstitialSerial_)
        return;
    eng::Log::Info("(------ CLOSED INTERSTITIAL AD ------");
    fullScreenCap.NoteClosed(world().clock().realTime);
    // The reload below gives up while this flag is set. As the hook runs first, it still finds the
    // closed ad in the slot, whereas the static hook runs after its slot was asked to reload.
    isInterstitialAdBeingRequested = false;
    AdConstants::IsAdWasShowing = true;
    VideoAdClosed();  // the interstitial slot raises its closed hook before it reloads
    RequestAndLoadInterstitialAd();
}

void AdController::Callback_InterstitialAdPaidEvent(unsigned serial,
                                                    const eng::adnet::AdValue& value) {
    // Once the slot has a newer ad, a late event of the old one stops here, so its value is never
    // reported with the newer ad's adapter.
    if (serial != interstitialSerial_)
        return;
    eng::Log::Info("(------ PAID EVENT INTERSTITIAL AD ------");
    ReportPaid("INTERSTITIAL", interstitialAd_.get(), value);
}

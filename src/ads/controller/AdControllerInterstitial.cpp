// The request side of the two interstitial slots, STATIC and INTERSTITIAL: their gates, their
// place in the load queue, the chain of the first load flow and the load callbacks.
#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/adnetwork/AdNetworkClient.h"

using eng::adnet::InterstitialAd;

std::unique_ptr<InterstitialAd> AdController::NewInterstitial(const std::string& unitId,
                                                              unsigned serial, SlotCallback loaded,
                                                              SlotCallback failed) {
    std::unique_ptr<InterstitialAd> ad = Network()->CreateInterstitialAd(unitId);
    // The network calls back on its own thread: the steps run on the main thread.
    auto post = MainThreadPoster();
    ad->OnAdLoaded += [post, loaded, serial] {
        post([loaded, serial](AdController& c) { (c.*loaded)(serial); });
    };
    ad->OnAdFailedToLoad += [post, failed, serial](const eng::adnet::AdError&) {
        post([failed, serial](AdController& c) { (c.*failed)(serial); });
    };
    return ad;
}

void AdController::RequestAndLoadStaticlAd() {
    const std::string& unitId = ANDROID_Static;
    if (unitId.empty() || !AdConstants::shouldDisplayAds() || !AdConstants::GetInternetStatus() ||
        !AdConstants::showStaticAd || !Network()) {
        isStaticAdBeingRequested = false;
        if (!isFirstAdsFlowdone)
            RequestAndLoadInterstitialAd();
        return;
    }
    if (isStaticAdBeingRequested)
        return;
    if (!AdmitOrDefer(AdType::STATIC))
        return;
    if (showLogs)
        eng::Log::Info("------ REQUESTING STATIC AD -------");
    DestroyStaticAd();
    staticAd_ = NewInterstitial(unitId, ++staticSerial_, &AdController::Callback_StaticAdLoaded,
                                &AdController::Callback_StaticAdLoadFailed);
    isStaticAdBeingRequested = true;
    staticAd_->LoadAd(CreateAdRequest());
}

void AdController::RequestAndLoadInterstitialAd() {
    const std::string& unitId = ANDROID_Interstitial;
    if (unitId.empty() || !AdConstants::shouldDisplayAds() || !AdConstants::GetInternetStatus() ||
        isInterstitialAdBeingRequested || !AdConstants::showInterstitialAd || !Network())
        return;
    if (!AdmitOrDefer(AdType::INTERSTITIAL))
        return;
    if (showLogs)
        eng::Log::Info("------ REQUESTING INTERSITIAL AD -------");
    DestroyInterstitialAd();
    interstitialAd_ =
        NewInterstitial(unitId, ++interstitialSerial_, &AdController::Callback_InterstitialAdLoaded,
                        &AdController::Callback_InterstitialAdLoadFailed);
    isInterstitialAdBeingRequested = true;
    interstitialAd_->LoadAd(CreateAdRequest());
}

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

// --- Callbacks ---------------------------------------------------------------------------------

void AdController::Callback_StaticAdLoaded(unsigned serial) {
    if (serial != staticSerial_ || !staticAd_)
        return;  // answered for an ad this slot has since replaced
    eng::Log::Info("------ STATIC AD LOADED -------");
    isStaticAdLoaded = true;
    isStaticAdBeingRequested = false;
    StaticAdLoaded();
    AfterStaticLoad();
}

void AdController::Callback_StaticAdLoadFailed(unsigned serial) {
    if (serial != staticSerial_ || !staticAd_)
        return;
    eng::Log::Info("(------  LOAD FAILED STATIC AD ------");
    DestroyStaticAd();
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

/*
 * Groups the advertisement calls for covering and uncovering the screen. Each method fetches the
 * controller afresh, so callers need no check of their own.
 */
#include "game/AdMoments.h"

#include "ads/config/RemoteSwitch.h"
#include "ads/controller/AdController.h"

void AdMoments::InterstitialIfOn(eng::World& world, const RemoteSwitchKey& adSwitch) {
    AdController* ads = AdController::instance;
    // The controller is tested first, so the remote switch isn't read when there is none.
    if (ads && RemoteSwitch::Read(world, adSwitch))
        ads->ShowAd(AdController::AdType::INTERSTITIAL);
}

void AdMoments::CoverScreen(eng::World& world, const RemoteSwitchKey& adSwitch) {
    AdController* ads = AdController::instance;
    if (!ads)
        return;
    ads->showNativeBannerAd();
    ads->HideBannerAd();
    InterstitialIfOn(world, adSwitch);
}

void AdMoments::UncoverScreen() {
    if (AdController* ads = AdController::instance) {
        ads->hideNativeBannerAd();
        ads->ShowBannerAd();
    }
}

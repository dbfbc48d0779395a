/*
 * Keeps the player's lasting choices in PlayerPrefs and the session's switches in static fields.
 * The two are separate: Reset restores the fields and leaves the stored choices alone.
 */
#include "ads/util/AdConstants.h"

#include "ads/device/HeapMemory.h"
#include "ads/util/AdServices.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/NetworkReachability.h"

using eng::PlayerPrefs;

bool AdConstants::shouldDisplayAds() {
    // The default of 1 means ads are on until disableAds has stored a 0.
    return PlayerPrefs::GetInt(kAdsKey, 1) == 1;
}

void AdConstants::disableAds() {
    PlayerPrefs::SetInt(kAdsKey, 0);
    PlayerPrefs::Save();
    // Called after the save, so the callback already finds ads switched off; an empty callback is
    // skipped.
    if (destroyStandardBanner)
        destroyStandardBanner();
}

void AdConstants::EnableAds() {
    PlayerPrefs::SetInt(kAdsKey, 1);
    PlayerPrefs::Save();
}

bool AdConstants::shouldDisplayRateMenu() {
    return PlayerPrefs::GetInt(kRateKey, 1) == 1;
}

// Ends the rating prompt for good and removes the standard banner as well, but leaves the ads
// setting as it was.
void AdConstants::userHasRatedApp() {
    PlayerPrefs::SetInt(kRateKey, 0);
    PlayerPrefs::Save();
    if (destroyStandardBanner)
        destroyStandardBanner();
}

bool AdConstants::shouldDisplayCPMenu() {
    return PlayerPrefs::GetInt(kCrossPromoMenuKey, 1) == 1;
}

bool AdConstants::IsCurrentPackageAvailable(const std::string& package) {
    return eng::InstalledApps::Has(AdServices::InstalledApps(), package);
}

bool AdConstants::GetInternetStatus() {
    // Both must hold. The flag is false after Reset, so the answer stays false until the flag is
    // set, even on a reachable network.
    return isInternetAvaialble && isInternetReachable();
}

bool AdConstants::isInternetReachable() {
    const eng::NetworkReachability* reachability = AdServices::Reachability();
    return reachability && reachability->IsReachable();
}

// With "Hi", "red" and bold this gives <color=red><b>Hi</b></color>.
std::string AdConstants::Colorize(const std::string& text, const std::string& color, bool bold) {
    return "<color=" + color + ">" + (bold ? "<b>" : "") + text + (bold ? "</b>" : "") + "</color>";
}

void AdConstants::EnableGC() {
    HeapMemory::Current().Release(0);
}

void AdConstants::Reset() {
    currentState = States::OnGameOver;
    previousRewardedAdShown = RewardedAdsShowState::None;
    isInternetAvaialble = false;
    isInternetBeingChecked = false;
    shouldShowRateMenu = false;
    isLowEndDevice = false;
    limitAds = false;
    showBannerAd = true;
    showAdaptiveBannerAd = true;
    showNativeBannerAd = true;
    showStaticAd = true;
    showInterstitialAd = true;
    showRewardedAd = true;
    showRewardedInterstitialAd = true;
    showAppOpenAd = true;
    sawRewarded = false;
    sawCompleteRewardedAd = false;
    isRewardedAdClosed = false;
    IsAdWasShowing = false;
    // Until a new callback is set, disableAds and userHasRatedApp only store their values.
    destroyStandardBanner = nullptr;
}

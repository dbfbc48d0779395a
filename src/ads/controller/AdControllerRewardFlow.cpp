// The rewarded flow: the player's confirmation, the choice of format, the reward decision and
// its delivery to the game, and the fallbacks when no ad can be shown.
#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "platform/core/Log.h"

void AdController::ShowRewardedAdWithOrWithoutConfirmatation(bool state) {
    if (state) {
        eng::Log::Info("------ REWARD CONFIRMATION NOT IN THIS BUILD -------");
        return;
    }
    if (canShowAds && AdConstants::GetInternetStatus() && AdConstants::showRewardedInterstitialAd)
        ShowRewardedInterstitialAd();
    else if (!AdConstants::showRewardedInterstitialAd && AdConstants::showRewardedAd)
        ShowAd(AdType::REWARDED);
    else
        showNoRewardedAdDialog();
}

// The focus handler: the player leaving the game and coming back (switching windows, a
// full-screen ad taking the screen and giving it back).
#include "ads/config/RemoteSwitch.h"
#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "platform/core/Log.h"

void AdController::OnApplicationFocus(bool hasFocus) {
    if (duplicate_)
        return;
    if (!hasFocus) {
        eng::Log::Info("=============== GAME PAUSED ===================");
        return;
    }
    eng::Log::Info("=============== GAME UNPAUSED ===================");
    if (rewardMethod == RewardsMethod::OnFocusRegained && AdConstants::isRewardedAdClosed)
        DecideForReward();
    // Right after a full-screen ad closes the app-open show finds IsAdWasShowing set and
    // only uses it up; the next return can show one.
    if (RemoteSwitch::Read(world(), RemoteSwitches::AppOpenAdActive))
        ShowAd(AdType::OPEN_AD);
}

// The gameplay screen's shell: start, pause and resume, home and restart, the button sound.
#include "game/GamePlayHUD.h"

#include "ads/config/RemoteSwitch.h"
#include "ads/controller/AdController.h"
#include "game/AdMoments.h"
#include "game/HudFields.h"
#include "platform/audio/ButtonSoundPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using hud::Hide;
using hud::Show;

namespace {

// Delay between covering the screen and changing the scene, shared by home and restart.
constexpr double kSceneChangeSeconds = 7.0;

}  // namespace

// The advertisement calls depend on a controller being present; the objective panel is shown
// either way.
void GamePlayHUD::Start() {
    if (AdController* ads = AdController::instance) {
        ads->CheckMyInternet();
        ads->ShowBannerAd();
        ads->hideNativeBannerAd();
        ads->CustomFirebaseEvent("GamePlayStarted");
    }
    Show(ObjectivePanel);
}

void GamePlayHUD::PauseButton() {
    PlayButtonClickSound();
    Show(PausePanel);
    if (AdController* ads = AdController::instance) {
        AdMoments::CoverScreen(world(), RemoteSwitches::PauseButtonAd);
        ads->CustomFirebaseEvent("GamePlayPaused");
    }
    // Stands outside the controller check, so the game also stops when there are no
    // advertisements. ResumeButton and LeaveAfterDelay set the scale back to 1.
    world().SetTimeScale(0.0f);
}

void GamePlayHUD::ResumeButton() {
    PlayButtonClickSound();
    world().SetTimeScale(1.0f);
    Hide(PausePanel);
    if (AdController* ads = AdController::instance) {
        AdMoments::UncoverScreen();
        ads->CustomFirebaseEvent("GamePlayResumed");
    }
}

// Common path of home and restart: the caller supplies the scene change to run, the switch for its
// advertisement and the event name. The scene change itself does not depend on the advertisement
// controller.
void GamePlayHUD::LeaveAfterDelay(void (GamePlayHUD::*then)(), const RemoteSwitchKey& adSwitch,
                                  const char* event) {
    PlayButtonClickSound();
    // Undoes the zero time scale set by PauseButton, which would otherwise still be in force while
    // leaving.
    world().SetTimeScale(1.0f);
    Hide(PausePanel);
    Show(LoadingPanel);
    if (AdController* ads = AdController::instance) {
        AdMoments::CoverScreen(world(), adSwitch);
        ads->CustomFirebaseEvent(event);
    }
    // The member pointer is captured by value because it is called long after this method has
    // returned.
    Invoke([this, then] { (this->*then)(); }, kSceneChangeSeconds);
}

void GamePlayHUD::HomeButton() {
    LeaveAfterDelay(&GamePlayHUD::ChangeScene, RemoteSwitches::HomeButtonAd,
                    "GamePlay_HomeButton_Clicked");
}

void GamePlayHUD::RestartGame() {
    LeaveAfterDelay(&GamePlayHUD::ReloadScene, RemoteSwitches::RestartButtonAd,
                    "GamePlay_RestartButton_Clicked");
}

void GamePlayHUD::ChangeScene() {
    world().LoadScene("MainMenu");
}

// Loads the scene that is already active, so the level starts over from its document.
void GamePlayHUD::ReloadScene() {
    world().LoadScene(world().activeScene());
}

// Looks the player up on each click, so one that appears later is used even after the warning was
// given. The flag belongs to this component, so a new screen may warn once again.
void GamePlayHUD::PlayButtonClickSound() {
    if (auto* sound = world().FindObjectOfType<eng::ButtonSoundPlayer>()) {
        sound->PlayButtonSound();
        return;
    }
    // A scene may simply have no sound (the gameplay scene loaded on its own): said once.
    if (soundMissingReported_)
        return;
    soundMissingReported_ = true;
    eng::Log::Warning("No SoundController in the scene: the button sound is not played.");
}

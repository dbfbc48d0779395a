/*
 * Runs the main menu: Start sets up banners, bonus and optional buttons, and the handlers react to
 * presses. A handler typically plays the click and sends an analytics event, then opens an address
 * or swaps panels. Play and Exit also go through AdMoments::CoverScreen, and coming back from the
 * exit panel undoes that with UncoverScreen. Panels and buttons may be left unset, as each is
 * tested before use.
 */
#include "flow/MainMenu.h"

#include "ads/config/RemoteSwitch.h"
#include "ads/controller/AdController.h"
#include "flow/SoundController.h"
#include "game/AdMoments.h"
#include "game/SaveSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTransaction.h"
#include "platform/scene/TypeRegistry.h"

void MainMenu::Start() {
    AdController* ads = AdController::instance;
    // Everything below depends on the controller, so without one the bonus key stays untouched and
    // the bonus can still be paid at a later start.
    if (!ads)
        return;  // no bonus, the buttons stay as placed
    ads->CheckMyInternet();
    ads->ShowBannerAd();
    ads->hideNativeBannerAd();
    PayFirstRunBonus();
    if (RateUsButton)
        RateUsButton->SetActive(RemoteSwitch::Read(world(), RemoteSwitches::ShowRateUsButton));
    if (MoreGameBtn)
        MoreGameBtn->SetActive(RemoteSwitch::Read(world(), RemoteSwitches::ShowMoreGamesButton));
}

void MainMenu::PayFirstRunBonus() {
    if (eng::PlayerPrefs::GetInt(FirstRunBonusKey, 0) != 0)
        return;
    // Opened before the first write and alive until the function returns, so it spans both the
    // flag and the cash. With 250 in cash, the first run stores 1 and 1250; the next run reads 1
    // and returns above.
    eng::PrefsTransaction bonus;
    eng::PlayerPrefs::SetInt(FirstRunBonusKey, 1);
    SaveSystem::SetPlayerCash(SaveSystem::GetPlayerCash() + kFirstRunBonus);
}

void MainMenu::PlayButton() {
    if (LoadingPanel)
        LoadingPanel->SetActive(true);
    // The scene change is queued before the advertisement call and doesn't depend on it. Each
    // press queues its own change.
    Invoke([this] { ChangeScene(); }, kPlayLoadingSeconds);
    PlayButtonClickSound();
    AdMoments::CoverScreen(world(), RemoteSwitches::PlayButtonAd);
    SendEvent("PlayButtonClicked_New");
}

void MainMenu::ChangeScene() {
    world().LoadScene("GamePlay");
}

void MainMenu::RateUSButton() {
    PlayButtonClickSound();
    SendEvent("RateUSClicked_New");
    OpenUrl(RateUsUrl);
}

void MainMenu::MoreGamesButton() {
    PlayButtonClickSound();
    SendEvent("MoreGamesClicked_New");
    OpenUrl(MoreGamesUrl);
}

void MainMenu::PrivacyPolicyButton() {
    PlayButtonClickSound();
    SendEvent("PrivacyPolicyClicked_New");
    OpenUrl(PrivacyPolicyUrl);
}

void MainMenu::ExitButton() {
    if (MainMenuPanel)
        MainMenuPanel->SetActive(false);
    if (ExitPanel)
        ExitPanel->SetActive(true);
    PlayButtonClickSound();
    // Covering swaps the standard banner for the native one whatever the switch says; ExitButtonAd
    // decides just the interstitial.
    AdMoments::CoverScreen(world(), RemoteSwitches::ExitButtonAd);
    SendEvent("ExitButtonClicked_New");
}

void MainMenu::BackToMainMenuFromExit() {
    if (MainMenuPanel)
        MainMenuPanel->SetActive(true);
    if (ExitPanel)
        ExitPanel->SetActive(false);
    PlayButtonClickSound();
    // Pairs with CoverScreen in ExitButton; without it the native banner would stay up over the
    // menu.
    AdMoments::UncoverScreen();
}

void MainMenu::QuitThisGame() {
    // The host supplies the quit action. When it is empty the request is only logged, and the menu
    // carries on.
    if (const auto& quit = world().services().quit) {
        quit();
        return;
    }
    eng::Log::Info("Quit requested (no application to quit)");
}

void MainMenu::SendEvent(const std::string& name) {
    // The controller is looked up on every call, so handlers can send events without checking for
    // one themselves.
    if (AdController* ads = AdController::instance)
        ads->CustomFirebaseEvent(name);
}

void MainMenu::PlayButtonClickSound() {
    SoundController::PlayClickIn(world());
}

void MainMenu::OpenUrl(const std::string& url) {
    // As with quitting, an empty service means the address goes to the log instead of a browser.
    if (const auto& open = world().services().openUrl) {
        open(url);
        return;
    }
    eng::Log::Info("Open address (no browser): " + url);
}

void MainMenu::Reflect(eng::TypeBuilder<MainMenu>& t) {
    // ChangeScene and SendEvent are not registered here; handlers reach them from code.
    t.Field("MainMenuPanel", &MainMenu::MainMenuPanel)
        .Field("ExitPanel", &MainMenu::ExitPanel)
        .Field("LoadingPanel", &MainMenu::LoadingPanel)
        .Field("RateUsButton", &MainMenu::RateUsButton)
        .Field("MoreGameBtn", &MainMenu::MoreGameBtn)
        .Field("RateUsUrl", &MainMenu::RateUsUrl)
        .Field("MoreGamesUrl", &MainMenu::MoreGamesUrl)
        .Field("PrivacyPolicyUrl", &MainMenu::PrivacyPolicyUrl)
        .Method("PlayButton", &MainMenu::PlayButton)
        .Method("RateUSButton", &MainMenu::RateUSButton)
        .Method("MoreGamesButton", &MainMenu::MoreGamesButton)
        .Method("PrivacyPolicyButton", &MainMenu::PrivacyPolicyButton)
        .Method("ExitButton", &MainMenu::ExitButton)
        .Method("BackToMainMenuFromExit", &MainMenu::BackToMainMenuFromExit)
        .Method("QuitThisGame", &MainMenu::QuitThisGame)
        .Method("PlayButtonClickSound", &MainMenu::PlayButtonClickSound);
}

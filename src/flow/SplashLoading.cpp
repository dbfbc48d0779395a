/*
 * Decides at start between asking for consent and going on to the menu. Both routes meet in
 * ChangeScene, a timed wait that loads the next scene: Start takes it at once when consent is
 * stored, AgreeButton after storing it. ShowConsent keeps the two panels opposite.
 */
#include "flow/SplashLoading.h"

#include "ads/config/RemoteSwitch.h"
#include "ads/controller/AdController.h"
#include "flow/SoundController.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/TypeRegistry.h"

namespace {
const char* const kPrivacyStatusKey = "PrivacyStatus";
}

void SplashLoading::Start() {
    if (RemoteSwitch::Read(world(), RemoteSwitches::AppOpenAdOnFirstOpen)) {
        // The advertisement is requested whatever the consent state, and the flow below doesn't
        // wait for it.
        if (AdController* ads = AdController::instance)
            ads->ShowAppOpenAdAtFirstTimeIfAvailable();
    }
    if (eng::PlayerPrefs::GetInt(kPrivacyStatusKey, 0) != 0) {
        ShowConsent(false);
        StartCoroutine(ChangeScene());
    } else {
        ShowConsent(true);
    }
}

void SplashLoading::AgreeButton() {
    ShowConsent(false);
    // Stored before the wait begins, so the answer doesn't depend on the menu being reached.
    eng::PlayerPrefs::SetInt(kPrivacyStatusKey, 1);
    StartCoroutine(ChangeScene());
    SoundController::PlayClickIn(world());
}

void SplashLoading::ShowConsent(bool ask) {
    if (PrivacyPanel)
        PrivacyPanel->SetActive(ask);
    if (LoadingPanel)
        LoadingPanel->SetActive(!ask);
}

eng::Task SplashLoading::ChangeScene() {
    co_await eng::WaitForSeconds(kLoadingSeconds);
    world().LoadScene("MainMenu");
}

void SplashLoading::Reflect(eng::TypeBuilder<SplashLoading>& t) {
    t.Field("PrivacyPanel", &SplashLoading::PrivacyPanel)
        .Field("LoadingPanel", &SplashLoading::LoadingPanel)
        .Method("AgreeButton", &SplashLoading::AgreeButton);
}

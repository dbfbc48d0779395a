/*
 * Prepares the advertisement side, then moves on to the splash scene after a fixed time. The timer
 * is set outside the controller check, so the scene changes with or without advertisements.
 */
#include "flow/SplashLogoScenee.h"

#include "ads/controller/AdController.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

void SplashLogoScenee::Start() {
    if (AdController* ads = AdController::instance) {
        ads->CheckMyInternet();
        ads->RequestAppOpenAtStartOfGame();
    }
    Invoke([this] { ChangeScene(); }, kLogoSeconds);
}

void SplashLogoScenee::ChangeScene() {
    world().LoadScene("Splash");
}

void SplashLogoScenee::Reflect(eng::TypeBuilder<SplashLogoScenee>& t) {
    t.Method("ChangeScene", &SplashLogoScenee::ChangeScene);
}

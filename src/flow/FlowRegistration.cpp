/*
 * Registers the scene flow's components by name with the one type registry and clears the flow's
 * static state. Each name string is written apart from the class name, so renaming a class leaves
 * its registered name as it was.
 */
#include "flow/FlowRegistration.h"
#include "flow/CustomEvents.h"
#include "flow/HideObject.h"
#include "flow/MainMenu.h"
#include "flow/PlayerSelector.h"
#include "flow/SoundController.h"
#include "flow/SplashLoading.h"
#include "flow/SplashLogoScenee.h"
#include "flow/SwitchPanels.h"
#include "flow/WelcomeTip.h"
#include "platform/scene/TypeRegistry.h"

void RegisterFlowTypes() {
    auto& r = eng::TypeRegistry::Instance();
    r.RegisterReflected<SoundController>("SoundController");
    r.RegisterReflected<SplashLogoScenee>("SplashLogoScenee");
    r.RegisterReflected<SplashLoading>("SplashLoading");
    r.RegisterReflected<MainMenu>("MainMenu");
    r.RegisterReflected<CustomEvents>("CustomEvents");
    r.RegisterReflected<HideObject>("HideObject");
    r.RegisterReflected<SwitchPanels>("SwitchPanels");
    r.RegisterReflected<PlayerSelector>("PlayerSelector");
    r.RegisterReflected<WelcomeTip>("WelcomeTip");
}

void ResetFlowStatics() {
    // Without this, a controller created later would see the old pointer in its Awake and destroy
    // its own object.
    SoundController::Instance = nullptr;
}

/*
 * Registers the flow's components through one helper, which opens a registry entry for a type and
 * lets that type describe its own fields and methods. It also clears the sound controller's static
 * pointer.
 */
#include "flow/CustomEvents.h"
#include "flow/HideObject.h"
#include "flow/MainMenu.h"
#include "flow/PlayerSelector.h"
#include "flow/SoundController.h"
#include "flow/SplashLoading.h"
#include "flow/SplashLogoScenee.h"
#include "flow/SwitchPanels.h"
#include "game/GameTypes.h"
#include "platform/TypeRegistry.h"

namespace {
template <class T>
void Add(const char* name) {
    // The builder needs a name, because Reflect takes it by non-const reference and a temporary
    // wouldn't bind.
    auto builder = eng::TypeRegistry::Instance().Register<T>(name);
    T::Reflect(builder);
}
}  // namespace

void RegisterFlowTypes() {
    Add<SoundController>("SoundController");
    Add<SplashLogoScenee>("SplashLogoScenee");
    Add<SplashLoading>("SplashLoading");
    Add<MainMenu>("MainMenu");
    Add<CustomEvents>("CustomEvents");
    Add<HideObject>("HideObject");
    Add<SwitchPanels>("SwitchPanels");
    Add<PlayerSelector>("PlayerSelector");
}

void ResetFlowStatics() {
    SoundController::Instance = nullptr;
}

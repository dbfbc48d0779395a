/*
 * Puts the component types of the packages into the one shared type registry, each under a text
 * equal to its class name. The text is separate from the C++ name, so renaming a class does not
 * change it.
 */
#include "game/packages/PackageRegistration.h"

#include "game/packages/CharacterEnterExit.h"
#include "game/packages/HudNavigationElement.h"
#include "game/packages/HudNavigationSystem.h"
#include "game/packages/ThirdPersonCamera.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "game/packages/VehicleInfoLabel.h"
#include "game/packages/WalkingCharacter.h"
#include "platform/scene/TypeRegistry.h"

void RegisterPackageTypes() {
    // Held by reference, so the entries land in the shared registry and not in a copy.
    auto& r = eng::TypeRegistry::Instance();
    r.RegisterReflected<VehicleController>("VehicleController");
    r.RegisterReflected<WalkingCharacter>("WalkingCharacter");
    r.RegisterReflected<ThirdPersonCamera>("ThirdPersonCamera");
    r.RegisterReflected<VehicleInfoLabel>("VehicleInfoLabel");
    r.RegisterReflected<VehicleEnterExitManager>("VehicleEnterExitManager");
    r.RegisterReflected<CharacterEnterExit>("CharacterEnterExit");
    r.RegisterReflected<HudNavigationSystem>("HudNavigationSystem");
    r.RegisterReflected<HudNavigationElement>("HudNavigationElement");
}

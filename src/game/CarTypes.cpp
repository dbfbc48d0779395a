/*
 * Registers the car, vehicle, character, camera and navigation types under the names used to look
 * them up, each describing its own fields through its Reflect function. A separate reset clears
 * the static state of the car types.
 */
#include "game/Car.h"
#include "game/CarManager.h"
#include "game/GameTypes.h"
#include "game/packages/CharacterEnterExit.h"
#include "game/packages/HudNavigationElement.h"
#include "game/packages/HudNavigationSystem.h"
#include "game/packages/ThirdPersonCamera.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "game/packages/VehicleInfoLabel.h"
#include "game/packages/WalkingCharacter.h"
#include "platform/TypeRegistry.h"

namespace {
// T needs a static Reflect that accepts the builder returned by the registry; a type without one
// does not compile.
template <class T>
void Register(const std::string& name) {
    auto builder = eng::TypeRegistry::Instance().Register<T>(name);
    T::Reflect(builder);
}
}  // namespace

void RegisterCarTypes() {
    Register<Car>("Car");
    Register<CarManager>("CarManager");
    Register<VehicleController>("VehicleController");
    Register<WalkingCharacter>("WalkingCharacter");
    Register<ThirdPersonCamera>("ThirdPersonCamera");
    Register<VehicleInfoLabel>("VehicleInfoLabel");
    Register<VehicleEnterExitManager>("VehicleEnterExitManager");
    Register<CharacterEnterExit>("CharacterEnterExit");
    Register<HudNavigationSystem>("HudNavigationSystem");
    Register<HudNavigationElement>("HudNavigationElement");
}

// Price overrides live in a function-level static, so without this clearing they would carry over
// to the next cars created.
void ResetCarStatics() {
    Car::ResetStatics();
    CarManager::PriceOverrides().clear();
}

/*
 * Registers the car component types by name, installs the dealership's rules on the enter/exit
 * manager, and can empty the static state these types share.
 */
#include "game/Car.h"
#include "game/CarEnterExitRules.h"
#include "game/CarManager.h"
#include "game/GameRegistration.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/scene/TypeRegistry.h"

void RegisterCarTypes() {
    auto& r = eng::TypeRegistry::Instance();
    r.RegisterReflected<Car>("Car");
    r.RegisterReflected<CarManager>("CarManager");
    VehicleEnterExitManager::SetRules(&CarEnterExitRules::Instance());
}

void ResetCarStatics() {
    Car::ResetStatics();
    CarManager::PriceOverrides().clear();
}

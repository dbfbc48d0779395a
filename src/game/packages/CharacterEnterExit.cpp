#include "game/packages/CharacterEnterExit.h"

#include <cmath>

#include "game/GamePlayHUD.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

void CharacterEnterExit::Start() {
    FindCollaborators();
}

void CharacterEnterExit::FindCollaborators() {
    gamePlayHUD = world().FindObjectOfType<GamePlayHUD>(true);
    if (!manager)
        manager = world().FindObjectOfType<VehicleEnterExitManager>(true);
}

void CharacterEnterExit::GetOut() {
    if (!manager || !gamePlayHUD)
        FindCollaborators();  // called before this component's first frame
    VehicleEnterExitManager* m = manager.get();
    if (!m || !m->IsDriving())
        return;
    // An office sale always takes the driver out; otherwise not while going too fast
    // (either way: reversing counts as speed too).
    const bool saleInProgress = gamePlayHUD && gamePlayHUD->saleProcessInitiated;
    const float speed = std::fabs(m->CurrentVehicle()->Speed());
    if (!saleInProgress && speed > m->exitSpeedLimit)
        return;
    m->ExitVehicle();
}

void CharacterEnterExit::Reflect(eng::TypeBuilder<CharacterEnterExit>& t) {
    t.Field("manager", &CharacterEnterExit::manager).Method("GetOut", &CharacterEnterExit::GetOut);
}

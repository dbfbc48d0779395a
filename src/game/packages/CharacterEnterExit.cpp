/*
 * Carries the character's request to leave over to the manager, which holds the seat and the speed
 * rule.
 */
#include "game/packages/CharacterEnterExit.h"

#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

void CharacterEnterExit::Start() {
    FindManager();
}

// A reference that is already set is kept; the world is searched only while there is none.
void CharacterEnterExit::FindManager() {
    if (!manager)
        manager = world().FindObjectOfType<VehicleEnterExitManager>(true);
}

void CharacterEnterExit::GetOut() {
    FindManager();  // may be called before this component's first frame
    VehicleEnterExitManager* m = manager.get();
    if (!m || !m->IsDriving() || !m->MayGetOut())
        return;
    m->ExitVehicle();
}

void CharacterEnterExit::Reflect(eng::TypeBuilder<CharacterEnterExit>& t) {
    t.Field("manager", &CharacterEnterExit::manager).Method("GetOut", &CharacterEnterExit::GetOut);
}

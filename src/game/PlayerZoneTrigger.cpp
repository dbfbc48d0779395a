/*
 * Reacts to a tagged body entering the zone: a bus stop's zone first records its stop on the
 * gameplay screen, then the zone's callbacks run. The screen is looked up at Start and kept for
 * later contacts.
 */
#include "game/PlayerZoneTrigger.h"

#include "game/BusStopHandler.h"
#include "game/GamePlayHUD.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/TypeRegistry.h"

void PlayerZoneTrigger::Start() {
    gamePlayHUD = world().FindObjectOfType<GamePlayHUD>();
}

void PlayerZoneTrigger::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag(TriggerTagToDetect))
        return;
    if (isBusStop && busStop) {
        // A contact may be reported before this zone's first Start.
        if (!gamePlayHUD)
            gamePlayHUD = world().FindObjectOfType<GamePlayHUD>();
        if (GamePlayHUD* hud = gamePlayHUD.get()) {
            // Written before the callbacks are invoked, so one that opens the travel options
            // already reads this stop's index and name.
            hud->currentPlayerBusStop = busStop->BusStopIndex;
            hud->currentPlayerBusStopName = busStop->BusStopName;
        }
    }
    OnTrigerEvent.Invoke();
}

void PlayerZoneTrigger::Reflect(eng::TypeBuilder<PlayerZoneTrigger>& t) {
    t.Field("TriggerTagToDetect", &PlayerZoneTrigger::TriggerTagToDetect)
        .Field("OnTrigerEvent", &PlayerZoneTrigger::OnTrigerEvent)
        .Field("isBusStop", &PlayerZoneTrigger::isBusStop)
        .Field("busStop", &PlayerZoneTrigger::busStop);
}

/*
 * Finds the gameplay screen once at start and passes travel requests on to it.
 */
#include "game/BusStopHandler.h"

#include "game/GamePlayHUD.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

void BusStopHandler::Start() {
    gamePlayHUD = world().FindObjectOfType<GamePlayHUD>();
}

void BusStopHandler::RequestTraveling() {
    // The reference is empty before Start has run or when no screen was found, and the request is
    // then dropped.
    if (GamePlayHUD* hud = gamePlayHUD.get())
        hud->InitializeTravelOptions();
}

void BusStopHandler::Reflect(eng::TypeBuilder<BusStopHandler>& t) {
    t.Field("BusStopName", &BusStopHandler::BusStopName)
        .Field("BusStopIndex", &BusStopHandler::BusStopIndex)
        .Field("DropLocation", &BusStopHandler::DropLocation)
        .Field("CharacterCameraXvalue", &BusStopHandler::CharacterCameraXvalue)
        .Field("CharacterCameraYvalue", &BusStopHandler::CharacterCameraYvalue)
        .Method("RequestTraveling", &BusStopHandler::RequestTraveling);
}

#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GamePlayHUD;

// One bus stop of the town: its name and index in the gameplay screen's stop list, where a
// passenger is dropped on arrival and how the character camera looks there.
class BusStopHandler : public eng::Component {
public:
    std::string BusStopName;
    int BusStopIndex = 0;
    eng::Placement DropLocation;
    float CharacterCameraXvalue = 0.0f;  // horizontal look angle on arrival, degrees
    float CharacterCameraYvalue = 0.0f;  // vertical look angle on arrival, degrees

    void Start() override;
    // Run by the stop's zone: opens the travel options on the gameplay screen. Only forwards:
    // the panel and the trip are GamePlayHUD's (GamePlayHUDTravel.cpp).
    void RequestTraveling();

    static void Reflect(eng::TypeBuilder<BusStopHandler>& t);

private:
    eng::Ref<GamePlayHUD> gamePlayHUD;
};

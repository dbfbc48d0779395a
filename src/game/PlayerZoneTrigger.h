#pragma once

#include <string>

#include "platform/core/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class BusStopHandler;
class GamePlayHUD;

// A zone in the town (on an object with a trigger Collider) that runs its callbacks when a
// body with the wanted tag walks or drives in. A bus stop's zone also makes that stop the
// player's current one on the gameplay screen.
class PlayerZoneTrigger : public eng::Component {
public:
    std::string TriggerTagToDetect = "Player";
    eng::CallbackList OnTrigerEvent;
    bool isBusStop = false;
    eng::Ref<BusStopHandler> busStop;

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;

    static void Reflect(eng::TypeBuilder<PlayerZoneTrigger>& t);

private:
    eng::Ref<GamePlayHUD> gamePlayHUD;
};

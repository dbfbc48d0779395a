#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GamePlayHUD;
class VehicleEnterExitManager;

// The character's side of entering and leaving vehicles.
class CharacterEnterExit : public eng::Component {
public:
    eng::Ref<VehicleEnterExitManager> manager;

    // Leaves the vehicle, unless no office sale is in progress and the vehicle goes faster
    // than the exit speed limit. Does nothing on foot.
    void GetOut();

    void Start() override;

    static void Reflect(eng::TypeBuilder<CharacterEnterExit>& t);

private:
    void FindCollaborators();

    eng::Ref<GamePlayHUD> gamePlayHUD;
};

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class VehicleEnterExitManager;

// The character's side of entering and leaving vehicles.
class CharacterEnterExit : public eng::Component {
public:
    eng::Ref<VehicleEnterExitManager> manager;

    // Leaves the vehicle when the manager's rules allow it now. Does nothing on foot.
    void GetOut();

    void Start() override;

    static void Reflect(eng::TypeBuilder<CharacterEnterExit>& t);

private:
    void FindManager();
};

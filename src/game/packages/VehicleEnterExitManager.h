#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class GamePlayHUD;
class VehicleController;
class VehicleInfoLabel;

// Entering and leaving vehicles: which vehicle is within the character's reach, seating and
// unseating, the enter prompt and the two control groups (on foot / driving). Interact and
// GetInVehicleIfVehicleIsPurchased are the game's own rules on top of it.
class VehicleEnterExitManager : public eng::Component {
public:
    float reachDistance = 4.0f;    // metres from the character to a vehicle's centre
    float exitSpeedLimit = 10.0f;  // km/h: the fastest a vehicle may go for its driver to leave
    eng::Ref<eng::GameObject> character;        // the walking character
    eng::Ref<eng::GameObject> onFootControls;   // shown on foot
    eng::Ref<eng::GameObject> drivingControls;  // shown while driving; holds CarExitButton
    eng::Ref<VehicleInfoLabel> infoLabel;

    // The nearest vehicle within reach of the walking character (none while driving).
    VehicleController* TargetVehicle() const;
    VehicleController* CurrentVehicle() const;
    bool IsDriving() const { return CurrentVehicle() != nullptr; }
    // Whether the package's own enter prompt shows this frame.
    bool EnterPromptWouldShow() const;

    // The car-enter button on foot, the exit control while driving.
    void Interact();
    void GetInVehicleIfVehicleIsPurchased();

    // The package's own operations: seat the character / unseat it.
    void EnterVehicle(VehicleController& vehicle);
    void ExitVehicle();

    void Start() override;
    void Update() override;  // refreshes the car-enter button

    static void Reflect(eng::TypeBuilder<VehicleEnterExitManager>& t);

private:
    eng::Ref<GamePlayHUD> gamePlayHUD;
    eng::Ref<VehicleController> current_;
};

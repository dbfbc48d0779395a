#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Camera.h"

class VehicleController;
class VehicleEnterExitRules;
class VehicleInfoLabel;

// Entering and leaving vehicles: which vehicle is within the character's reach, seating and
// unseating, the enter prompt and the two control groups (on foot / driving). What the
// interaction control and the drive entry do, and when the driver may leave, are the
// game's rules (VehicleEnterExitRules), registered once for every manager.
class VehicleEnterExitManager : public eng::Component {
public:
    static inline const char* const kEnterPromptText = "Press ''Car Enter'' Button to Get In";
    static inline const char* const kDriverProbeName = "DriverProbe";

    float reachDistance = 4.0f;     // metres from the character to a vehicle's centre
    float exitSpeedLimit = 10.0f;   // km/h: the fastest a vehicle may go for its driver to leave
    float exitSideDistance = 2.5f;  // metres from the vehicle's centre line to the exit spot
    eng::Ref<eng::GameObject> character;        // the walking character
    eng::Ref<eng::GameObject> onFootControls;   // shown on foot
    eng::Ref<eng::GameObject> drivingControls;  // shown while driving; holds CarExitButton
    eng::Ref<eng::GameObject> enterButton;      // shown while the enter prompt shows
    eng::Ref<VehicleInfoLabel> infoLabel;
    eng::Ref<eng::Camera> vehicleCamera;    // enabled while driving, follows the vehicle
    eng::Ref<eng::Camera> characterCamera;  // enabled on foot

    // The nearest vehicle within reach of the walking character (none while driving).
    VehicleController* TargetVehicle() const;
    VehicleController* CurrentVehicle() const;
    bool IsDriving() const { return CurrentVehicle() != nullptr; }
    // Whether the package's own enter prompt shows this frame.
    bool EnterPromptWouldShow() const;

    // The rules every manager runs; null for the package's plain behaviour.
    static void SetRules(const VehicleEnterExitRules* rules);

    // The car-enter button on foot, the exit control while driving.
    void Interact();
    void GetInVehicleIfVehicleIsPurchased();
    // Whether the driver may leave now (the character's GetOut asks).
    bool MayGetOut() const;
    // Whether the vehicle driven goes no faster than the exit speed limit, either way.
    bool WithinExitSpeedLimit() const;

    // The package's own operations: seat the character / unseat it. On leaving, the
    // character stands beside the vehicle, outside every trigger volume when it can.
    void EnterVehicle(VehicleController& vehicle);
    void ExitVehicle();

    void Start() override;
    void Update() override;  // refreshes the car-enter button

    static void Reflect(eng::TypeBuilder<VehicleEnterExitManager>& t);

private:
    void ShowDrivingState(bool driving);
    void SetDriverProbe(VehicleController& vehicle, bool shown);
    void StandCharacterBeside(const eng::Placement& vehicle);
    void RefreshEnterButton();

    eng::Ref<VehicleController> current_;
    bool seated_ = false;                  // also true when the vehicle vanished under the driver
    eng::Placement lastVehiclePlacement_;  // where the character leaves a vanished vehicle
};

#pragma once

#include "game/packages/VehicleEnterExitRules.h"

namespace eng {
class Camera;
}
class GamePlayHUD;

// The dealership's rules on the vehicle enter/exit package: the car-enter button opens the
// car's detail panel ("Boss" vehicles are entered at once), driving hides the car's seller,
// the markers and the tracked player follow on foot / driving, and an office sale always
// takes the driver out whatever the speed. Registered with the package by the game.
class CarEnterExitRules : public VehicleEnterExitRules {
public:
    static inline const char* const kBossTag = "Boss";

    static const CarEnterExitRules& Instance();

    void Configure(VehicleEnterExitManager& manager) const override;
    void Interact(VehicleEnterExitManager& manager) const override;
    void GetInVehicleIfVehicleIsPurchased(VehicleEnterExitManager& manager) const override;
    bool MayGetOut(const VehicleEnterExitManager& manager) const override;
    void OnVehicleLost(VehicleEnterExitManager& manager) const override;

private:
    static GamePlayHUD* Hud(const VehicleEnterExitManager& manager);
    // The gameplay screen's camera for the state, or the manager's own without one.
    static eng::Camera* CameraFor(const VehicleEnterExitManager& manager, bool driving);
};

#pragma once

class VehicleEnterExitManager;

// What a game decides when the player uses a vehicle. The package's entry points (the
// manager's Interact and GetInVehicleIfVehicleIsPurchased, the character's GetOut) run the
// rules registered with VehicleEnterExitManager::SetRules; without rules the package enters
// the vehicle in reach and lets the driver leave below the exit speed limit.
class VehicleEnterExitRules {
public:
    virtual ~VehicleEnterExitRules() = default;

    // When the manager starts: the game may fill in what the scene left unset.
    virtual void Configure(VehicleEnterExitManager& manager) const = 0;
    // The interaction control: on foot next to a vehicle, or while driving.
    virtual void Interact(VehicleEnterExitManager& manager) const = 0;
    virtual void GetInVehicleIfVehicleIsPurchased(VehicleEnterExitManager& manager) const = 0;
    // Whether the driver may leave the vehicle now.
    virtual bool MayGetOut(const VehicleEnterExitManager& manager) const = 0;
    // The vehicle vanished under the driver and the character was put back on foot.
    virtual void OnVehicleLost(VehicleEnterExitManager& manager) const = 0;
};

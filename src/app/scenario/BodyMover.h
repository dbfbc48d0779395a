#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {
class Collider;
class GameObject;
class World;
}  // namespace eng
class Car;
class VehicleController;
class VehicleEnterExitManager;

// Puts the player's body where a scenario line asks. The body is the vehicle the character
// drives, else the walking character (the enter/exit manager's `character`, or without a
// manager the shown object tagged "Player"). Places are chosen so that the next physics step
// reports exactly the contacts asked for. Failures throw ScenarioAbort (cannot run).
class BodyMover {
public:
    explicit BodyMover(eng::World& world);

    // Within reach of the car and of no other vehicle, inside no trigger volume. While driving,
    // the driven vehicle carries the seated character to such a place.
    void MoveToCar(const Car& car);
    // The same for a vehicle that carries no car data (the Boss vehicle).
    void MoveToVehicle(const VehicleController& vehicle);
    // Inside the trigger volume of `target` or of its first descendant that has one, at the
    // volume's centre.
    void MoveIntoTrigger(const eng::GameObject& target);
    // The nearest place (on a 2 m grid over the town) within reach of no vehicle and inside
    // no trigger volume.
    void MoveAway();

private:
    struct Body {
        eng::GameObject* object = nullptr;
        const eng::Collider* collider = nullptr;  // its body volume, when it has one
        const VehicleController* driven = nullptr;
    };

    Body FindBody() const;
    // `target` is the vehicle of `object`, when it has one; `what` names it in failures.
    void MoveBeside(const eng::GameObject& object, const VehicleController* target,
                    const std::string& what);
    float Reach() const;
    // Whether the body put at `p` touches no trigger volume; leaves it at `p`.
    bool OutsideTriggers(const Body& body, eng::Vec2 p) const;
    // Whether `p` is farther than `distance` from every vehicle but `except` and the driven one.
    bool AwayFromVehicles(const Body& body, eng::Vec2 p, float distance,
                          const VehicleController* except) const;
    void Place(const Body& body, eng::Vec2 p) const;

    eng::World& world_;
    VehicleEnterExitManager* manager_;
    std::vector<const eng::Collider*> triggers_;
    std::vector<const VehicleController*> vehicles_;
};

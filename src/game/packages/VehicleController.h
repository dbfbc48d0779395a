#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// An arcade top-down car: accelerate, brake, reverse and steer while someone sits in it.
// Speeds are in km/h. A game may set the top speed at any time; it applies at once.
class VehicleController : public eng::Component {
public:
    float topSpeed = 160.0f;     // km/h
    float acceleration = 60.0f;  // km/h per second
    float brakeForce = 120.0f;   // km/h per second
    float steerRate = 90.0f;     // degrees per second at full lock
    float reverseTopSpeed = 30.0f;
    float coastDrag = 45.0f;         // km/h lost per second with no pedal pressed
    float worldHalfExtent = 158.0f;  // metres: the car stays inside the town

    bool controlled = false;  // a driver sits in it and the keyboard drives it
    // Objects carried along, set to the vehicle's position each time it moves (the seated
    // driver, the camera that follows the vehicle).
    std::vector<eng::Ref<eng::GameObject>> riders;

    float Speed() const { return speed_; }  // signed: negative in reverse
    void SetSpeed(float kmh) { speed_ = kmh; }

    void Update() override;

    static void Reflect(eng::TypeBuilder<VehicleController>& t);

private:
    float speed_ = 0.0f;
};

#pragma once

#include "platform/Component.h"

// An arcade top-down car: accelerate, brake, reverse and steer while someone sits in it.
// Speeds are in km/h; the top speed follows the car's catalogue `topSpeed` when it has one.
class VehicleController : public eng::Component {
public:
    float topSpeed = 160.0f;     // km/h
    float acceleration = 60.0f;  // km/h per second
    float brakeForce = 120.0f;   // km/h per second
    float steerRate = 90.0f;     // degrees per second at full lock
    float reverseTopSpeed = 30.0f;

    bool controlled = false;  // a driver sits in it and the keyboard drives it

    float Speed() const { return speed_; }  // signed: negative in reverse
    void SetSpeed(float kmh) { speed_ = kmh; }

    void Start() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<VehicleController>& t);

private:
    float speed_ = 0.0f;
};

#pragma once

namespace eng {
class World;
}
class Car;

// The rules that switch the cars' navigation markers. Each reads the cash once; a car is
// affordable when cash >= its asking price. Setting the tracked player and camera is left to
// the caller, which knows which body and camera to follow.
class CarMarkers {
public:
    // bought: on; unbought: on when affordable, else off.
    static void ApplyStartRule(Car& car);
    static void ApplyOnFootRule(eng::World& world);
    // bought: off; unbought: on when affordable, else off.
    static void ApplyDrivingRule(eng::World& world);
    // bought: on; unbought affordable: on; unaffordable: left as it is.
    static void ApplyAffordableOnRule(eng::World& world);
    // bought: off; unbought affordable: on; unaffordable: left as it is.
    static void ApplyKeptRule(eng::World& world);
};

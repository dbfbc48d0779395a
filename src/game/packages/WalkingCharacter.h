#pragma once

#include "platform/Component.h"

// The walking character a person steers with the keyboard (W/A/S/D or arrows) while on
// foot. Seated in a vehicle it stops moving and is hidden with the vehicle carrying it.
class WalkingCharacter : public eng::Component {
public:
    float walkSpeed = 6.0f;   // metres per second
    float turnRate = 180.0f;  // degrees per second

    void Update() override;

    static void Reflect(eng::TypeBuilder<WalkingCharacter>& t);
};

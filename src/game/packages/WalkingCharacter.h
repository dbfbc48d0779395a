#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Camera.h"

// The walking character a person steers with the keyboard (W/A/S/D or arrows) while on
// foot. Seated in a vehicle it stops moving and is hidden with the vehicle carrying it.
class WalkingCharacter : public eng::Component {
public:
    float walkSpeed = 6.0f;          // metres per second
    float turnRate = 180.0f;         // degrees per second
    float worldHalfExtent = 158.0f;  // metres: the character stays inside the town
    // Keys move the character relative to this camera's view (up on the screen is W);
    // without one they move it along the town's axes.
    eng::Ref<eng::Camera> viewCamera;

    void Update() override;

    static void Reflect(eng::TypeBuilder<WalkingCharacter>& t);
};

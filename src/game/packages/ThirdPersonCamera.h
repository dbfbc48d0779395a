#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Camera.h"

// The character controller's camera rig: follows the character and has a horizontal look
// angle (turns the view) and a vertical one (tilts it).
class ThirdPersonCamera : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::Camera> camera;
    float x = 0.0f;  // horizontal look angle, degrees
    float y = 0.0f;  // vertical look angle, degrees

    void SetLookAngles(float horizontal, float vertical);
    void Update() override;

    static void Reflect(eng::TypeBuilder<ThirdPersonCamera>& t);
};

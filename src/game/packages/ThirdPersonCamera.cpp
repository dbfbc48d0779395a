#include "game/packages/ThirdPersonCamera.h"

#include "platform/scene/TypeRegistry.h"

void ThirdPersonCamera::SetLookAngles(float horizontal, float vertical) {
    x = horizontal;
    y = vertical;
}

void ThirdPersonCamera::Update() {
    // The rig stands over the character; the camera may sit on the rig or on a child of it.
    if (target)
        gameObject().SetPosition(target->position());
    if (camera) {
        camera->yaw = x;
        camera->pitch = y;
    }
}

void ThirdPersonCamera::Reflect(eng::TypeBuilder<ThirdPersonCamera>& t) {
    t.Field("target", &ThirdPersonCamera::target)
        .Field("camera", &ThirdPersonCamera::camera)
        .Field("x", &ThirdPersonCamera::x)
        .Field("y", &ThirdPersonCamera::y);
}

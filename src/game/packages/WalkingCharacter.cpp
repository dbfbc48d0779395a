/*
 * Each update turns the input axes into one step of walking: the direction is scaled to length
 * one, turned by the camera's yaw if there is one, limited to the world square, tested against
 * solid things and written to the object. The object then rotates toward the walking direction at
 * a limited rate, so the position follows the keys at once while the facing catches up.
 */
#include "game/packages/WalkingCharacter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/scene/TypeRegistry.h"

namespace {

constexpr float kBodyRadius = 0.4f;

// The signed smallest turn from `from` to `to`, in degrees (-180, 180].
float DeltaAngle(float from, float to) {
    // fmod leaves a value strictly between -360 and 360, so one correction is enough. From 170 to
    // -170 the remainder is -340, which becomes 20; a remainder of -180 becomes 180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d <= -180.0f)
        d += 360.0f;
    return d;
}

}  // namespace

void WalkingCharacter::Update() {
    const float dt = world().clock().deltaTime;
    const eng::Input& in = world().input();
    eng::Vec2 move{in.Horizontal(), in.Vertical()};
    // With no input the length is zero, so leaving here also prevents the division below.
    if (dt <= 0.0f || (move.x == 0.0f && move.y == 0.0f))
        return;

    const float length = move.Length();
    move = move * (1.0f / length);  // diagonals are no faster
    if (viewCamera)
        move = eng::Rotate(move, viewCamera->yaw);

    eng::GameObject& body = gameObject();
    eng::Vec2 p = body.position() + move * (walkSpeed * dt);
    p.x = std::clamp(p.x, -worldHalfExtent, worldHalfExtent);
    p.y = std::clamp(p.y, -worldHalfExtent, worldHalfExtent);
    // Walls stop the walker, who slides along them (each axis on its own).
    const eng::Physics& physics = world().physics();
    const eng::Vec2 from = body.position();
    // A walker already overlapping something solid is not held back, so it can still walk out.
    if (physics.SolidAt(p, kBodyRadius) && !physics.SolidAt(from, kBodyRadius)) {
        if (!physics.SolidAt({p.x, from.y}, kBodyRadius))
            p = {p.x, from.y};
        else if (!physics.SolidAt({from.x, p.y}, kBodyRadius))
            p = {from.x, p.y};
        else
            p = from;
    }
    body.SetPosition(p);

    // Rotation 0 faces +y; turn toward the walking direction at the turn rate.
    const float facing = std::atan2(-move.x, move.y) * eng::kDegreesPerRadian;
    const float turn = DeltaAngle(body.rotation(), facing);
    const float step = turnRate * dt;
    body.SetRotation(body.rotation() + std::clamp(turn, -step, step));
}

void WalkingCharacter::Reflect(eng::TypeBuilder<WalkingCharacter>& t) {
    t.Field("walkSpeed", &WalkingCharacter::walkSpeed)
        .Field("turnRate", &WalkingCharacter::turnRate)
        .Field("worldHalfExtent", &WalkingCharacter::worldHalfExtent)
        .Field("viewCamera", &WalkingCharacter::viewCamera);
}

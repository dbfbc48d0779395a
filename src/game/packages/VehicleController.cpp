#include "game/packages/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/scene/TypeRegistry.h"

namespace {

// Below this speed steering has proportionally less effect, so a standing car cannot spin.
constexpr float kFullSteerSpeed = 20.0f;
// The footprint that solid volumes stop (a car is 2 x 4.5 m).
constexpr float kHalfLength = 2.25f;
constexpr float kHalfWidth = 1.0f;

float Toward(float value, float target, float step) {
    if (value < target)
        return std::min(value + step, target);
    return std::max(value - step, target);
}

}  // namespace

void VehicleController::Update() {
    // A parked car (no driver, standing still, no one aboard) stays as it is: what follows
    // would leave every value as it stands, and most cars of the town are parked. Tested
    // first, as it needs nothing from the world.
    if (!controlled && speed_ == 0.0f && !std::signbit(speed_) && riders.empty() &&
        coastDrag >= 0.0f && reverseTopSpeed >= 0.0f)
        return;
    const float dt = world().clock().deltaTime;
    if (dt <= 0.0f)
        return;

    const eng::Input& in = world().input();
    const float throttle = controlled ? in.Vertical() : 0.0f;
    const float steer = controlled ? in.Horizontal() : 0.0f;

    if (throttle > 0.0f) {
        speed_ = speed_ < 0.0f ? Toward(speed_, 0.0f, brakeForce * dt)
                               : Toward(speed_, topSpeed, acceleration * throttle * dt);
    } else if (throttle < 0.0f) {
        speed_ = speed_ > 0.0f ? Toward(speed_, 0.0f, brakeForce * dt)
                               : Toward(speed_, -reverseTopSpeed, acceleration * -throttle * dt);
    } else {
        speed_ = Toward(speed_, 0.0f, coastDrag * dt);
    }
    // A lowered top speed (another car) applies at once.
    speed_ = std::clamp(speed_, -reverseTopSpeed, std::max(topSpeed, 0.0f));

    if (steer != 0.0f && speed_ != 0.0f) {
        const float grip = std::min(std::fabs(speed_) / kFullSteerSpeed, 1.0f);
        const float direction = speed_ > 0.0f ? 1.0f : -1.0f;
        // Right (positive) steers clockwise, i.e. to a smaller angle.
        gameObject().SetRotation(gameObject().rotation() -
                                 steer * steerRate * grip * direction * dt);
    }

    if (speed_ != 0.0f) {
        eng::Vec2 p = gameObject().position() + gameObject().Forward() * (speed_ / 3.6f * dt);
        p.x = std::clamp(p.x, -worldHalfExtent, worldHalfExtent);
        p.y = std::clamp(p.y, -worldHalfExtent, worldHalfExtent);
        // A wall stops the car; one it already stands in (put there by hand) lets it out.
        eng::Physics& physics = world().physics();
        const eng::Vec2 forward = gameObject().Forward();
        if (physics.SolidUnder(p, forward, kHalfLength, kHalfWidth) &&
            !physics.SolidUnder(gameObject().position(), forward, kHalfLength, kHalfWidth))
            speed_ = 0.0f;
        else
            gameObject().SetPosition(p);
    }
    for (const auto& rider : riders) {
        if (rider)
            rider->SetPosition(gameObject().position());
    }
}

void VehicleController::Reflect(eng::TypeBuilder<VehicleController>& t) {
    t.Field("topSpeed", &VehicleController::topSpeed)
        .Field("acceleration", &VehicleController::acceleration)
        .Field("brakeForce", &VehicleController::brakeForce)
        .Field("steerRate", &VehicleController::steerRate)
        .Field("coastDrag", &VehicleController::coastDrag)
        .Field("reverseTopSpeed", &VehicleController::reverseTopSpeed)
        .Field("worldHalfExtent", &VehicleController::worldHalfExtent);
}

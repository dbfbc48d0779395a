/*
 * Moves the player's body to a spot that satisfies a scenario line, searching by trial where the
 * spot must be clear of vehicles and triggers. The constructor collects the scene's trigger
 * volumes and vehicles once, while the body is found anew for each move. Testing a spot against
 * the triggers really moves the body, so a search records the starting position first and puts the
 * body at the chosen spot, or back, before it ends. The collected pointers are not owned and must
 * stay valid while this object is used.
 */
#include "app/scenario/BodyMover.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "app/scenario/ScenarioAbort.h"
#include "game/Car.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace {

constexpr float kTownHalfSize = 160.0f;
constexpr float kGridStep = 2.0f;
// How far inside or outside the reach a place must be, so rounding never decides.
constexpr float kReachMargin = 0.5f;

bool IsPartOf(const eng::GameObject& object, const eng::GameObject& tree) {
    for (const eng::GameObject* o = &object; o; o = o->parent()) {
        if (o == &tree)
            return true;
    }
    return false;
}

// Takes the first active solid collider on the object or below it. With none it returns null, and
// the trigger test then uses a bare point.
const eng::Collider* BodyColliderOf(const eng::GameObject& object) {
    std::vector<eng::Collider*> colliders;
    object.GetComponentsInChildren(colliders);
    for (const eng::Collider* c : colliders) {
        if (!c->isTrigger && c->isActiveAndEnabled())
            return c;
    }
    return nullptr;
}

}  // namespace

BodyMover::BodyMover(eng::World& world)
    : world_(world), manager_(world.FindObjectOfType<VehicleEnterExitManager>(true)) {
    // Taken once, so a collider or vehicle added later is not seen by the searches.
    for (const eng::Collider* c : world.FindObjectsOfType<eng::Collider>()) {
        if (c->isTrigger && c->enabled())
            triggers_.push_back(c);
    }
    for (const VehicleController* v : world.FindObjectsOfType<VehicleController>())
        vehicles_.push_back(v);
}

float BodyMover::Reach() const {
    // Without a manager in the scene, the package's default reach.
    return manager_ ? manager_->reachDistance : VehicleEnterExitManager().reachDistance;
}

// The character may have entered or left a vehicle since the last move. With a manager present and
// nobody driving, its `character` is the sole choice: if that is null, the call throws without
// trying the "Player" tag.
BodyMover::Body BodyMover::FindBody() const {
    Body body;
    if (manager_) {
        if (const VehicleController* vehicle = manager_->CurrentVehicle()) {
            body.object = &vehicle->gameObject();
            body.driven = vehicle;
        } else {
            body.object = manager_->character.get();
        }
    } else {
        for (const auto& o : world_.objects()) {
            if (!o->destroyed() && o->CompareTag("Player") && o->activeInHierarchy()) {
                body.object = o.get();
                break;
            }
        }
    }
    if (!body.object)
        throw ScenarioAbort::CannotRun("no player body in the scene (no character to move)");
    body.collider = BodyColliderOf(*body.object);
    return body;
}

void BodyMover::Place(const Body& body, eng::Vec2 p) const {
    body.object->SetPosition(p);
}

bool BodyMover::OutsideTriggers(const Body& body, eng::Vec2 p) const {
    // The overlap test compares colliders where they stand, so the body must be at `p` first.
    Place(body, p);
    for (const eng::Collider* t : triggers_) {
        // The body's own triggers travel with it and could otherwise rule out every spot.
        if (IsPartOf(t->gameObject(), *body.object))
            continue;
        if (body.collider ? t->Overlaps(*body.collider) : t->Contains(p))
            return false;
    }
    return true;
}

bool BodyMover::AwayFromVehicles(const Body& body, eng::Vec2 p, float distance,
                                 const VehicleController* except) const {
    for (const VehicleController* v : vehicles_) {
        if (v == except || v == body.driven)
            continue;
        if (Distance(v->gameObject().position(), p) <= distance)
            return false;
    }
    return true;
}

void BodyMover::MoveToCar(const Car& car) {
    MoveBeside(car.gameObject(), car.gameObject().GetComponent<VehicleController>(),
               "car " + std::to_string(car.carIndex));
}

void BodyMover::MoveToVehicle(const VehicleController& vehicle) {
    MoveBeside(vehicle.gameObject(), &vehicle, vehicle.gameObject().name());
}

void BodyMover::MoveBeside(const eng::GameObject& object, const VehicleController* target,
                           const std::string& what) {
    const Body body = FindBody();
    // On foot `driven` is null, and so is the target of an object without a vehicle; the first
    // test keeps those two from matching.
    if (target && target == body.driven)
        throw ScenarioAbort::CannotRun("the character already sits in " + what);
    const float reach = Reach();
    // Shrinks with a short reach: a reach of 4 gives 0.5, a reach of 1 gives 0.25.
    const float margin = std::min(kReachMargin, reach * 0.25f);
    const eng::Vec2 centre = object.position();
    const eng::Vec2 side = eng::Rotate({1.0f, 0.0f}, object.rotation());
    const eng::Vec2 start = body.object->position();
    // Beside the vehicle first (the driver's side, then the other), then further round it.
    for (float fraction : {0.5f, 0.3f, 0.7f, 0.15f}) {
        // With a reach of 4 the rings tried have radii 2, 1.2, 2.8 and 0.6.
        const float radius = std::min(reach * fraction, reach - margin);
        // The angles run 0, 15, -15, 30, -30 and so on up to 180; step 0 is tried once because
        // both signs give the same spot.
        for (int step = 0; step <= 12; ++step) {
            for (int sign : {1, -1}) {
                if (step == 0 && sign < 0)
                    continue;
                const eng::Vec2 p = centre + eng::Rotate(side, sign * step * 15.0f) * radius;
                // Other vehicles must be farther than reach plus margin, 4.5 for a reach of 4.
                // This test comes first because it does not move the body.
                if (AwayFromVehicles(body, p, reach + margin, target) && OutsideTriggers(body, p)) {
                    Place(body, p);
                    return;
                }
            }
        }
    }
    Place(body, start);
    throw ScenarioAbort::CannotRun("no place within reach of " + what +
                                   " that is out of reach of every other vehicle and outside "
                                   "every trigger volume");
}

void BodyMover::MoveIntoTrigger(const eng::GameObject& target) {
    std::vector<eng::Collider*> colliders;
    target.GetComponentsInChildren(colliders, /*includeInactive=*/true);
    const eng::Collider* trigger = nullptr;
    for (const eng::Collider* c : colliders) {
        if (!c->isTrigger)
            continue;
        if (c->isActiveAndEnabled()) {
            trigger = c;
            break;
        }
        // An inactive trigger is only a fallback, the first one found; the loop goes on in case an
        // active one follows.
        if (!trigger)
            trigger = c;
    }
    if (!trigger)
        throw ScenarioAbort::CannotRun(target.name() + " has no trigger volume");
    const Body body = FindBody();
    // Put the body's own volume (which may sit on a child, offset) on the centre.
    const eng::Vec2 bodyOffset =
        body.collider ? body.collider->Centre() - body.object->position() : eng::Vec2{};
    // With the trigger centred at (10, 5) and the body's volume offset by (0, 1), the object goes
    // to (10, 4).
    Place(body, trigger->Centre() - bodyOffset);
}

void BodyMover::MoveAway() {
    const Body body = FindBody();
    const float reach = Reach();
    const eng::Vec2 start = body.object->position();
    float best = std::numeric_limits<float>::max();
    std::optional<eng::Vec2> chosen;
    // 320 / 2 gives 160 steps, and the inclusive loops visit 161 points per axis, from -160 to
    // 160.
    const int cells = static_cast<int>(2.0f * kTownHalfSize / kGridStep);
    for (int ix = 0; ix <= cells; ++ix) {
        for (int iy = 0; iy <= cells; ++iy) {
            const eng::Vec2 p{-kTownHalfSize + ix * kGridStep, -kTownHalfSize + iy * kGridStep};
            const float d = Distance(p, start);
            // Spots no nearer than the best so far are dropped before the other tests, so on equal
            // distance the first found stays. The clearance is the reach plus 1.
            if (d >= best || !AwayFromVehicles(body, p, reach + 2.0f * kReachMargin, nullptr))
                continue;
            if (OutsideTriggers(body, p)) {
                best = d;
                chosen = p;
            }
        }
    }
    Place(body, chosen.value_or(start));
    if (!chosen)
        throw ScenarioAbort::CannotRun(
            "no place in the town is out of reach of every vehicle and outside every trigger");
}

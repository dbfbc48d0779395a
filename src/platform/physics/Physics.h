#pragma once

#include "platform/core/Math.h"

#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace eng {

class World;

// Trigger contacts. Each step compares which bodies overlap which trigger volumes with the
// previous step and reports enter and leave to both objects. Bodies that are hidden or
// removed simply stop counting; no leave is reported for them.
class Physics {
public:
    explicit Physics(World& world) : world_(world) {}
    void Step();
    // Whether the trigger currently holds the body (as of the last step).
    bool InContact(const Collider& trigger, const Collider& body) const;
    // Whether a disc of `radius` at `centre` reaches into a shown solid volume.
    bool SolidAt(Vec2 centre, float radius) const;
    // Whether a vehicle of `halfLength` along `forward` and `halfWidth` across it, centred
    // at `centre`, reaches into one (tested as discs along its length).
    bool SolidUnder(Vec2 centre, Vec2 forward, float halfLength, float halfWidth) const;
    void Clear() { contacts_.clear(); }

private:
    struct Contact {
        Ref<Collider> trigger;
        Ref<Collider> body;
    };
    World& world_;
    std::vector<Contact> contacts_;
    // Working lists of a step, kept for their capacity.
    std::vector<Collider*> triggers_, bodies_;
    std::vector<Collider::Placed> placedTriggers_, placedBodies_;  // where each stands
    std::vector<Contact> now_, previous_;
};

}  // namespace eng

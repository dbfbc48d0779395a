/*
 * Answers whether a circle or an oblong footprint meets a solid volume, and turns overlaps between
 * triggers and bodies into enter and exit calls. Step gathers the live volumes, places them, lists
 * the overlapping pairs and compares these with the pairs of the step before: an ended pair is
 * reported as an exit, a new one as an enter, a lasting one not at all. The pairs stay in
 * contacts_ for InContact to read until the next step. Solid volumes make no contacts; the solid
 * queries look them up in the world directly.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace eng {
namespace {
void Notify(Collider& self, Collider& other, bool enter) {
    // Snapshot: a handler may add components.
    std::vector<Component*> targets;
    for (const auto& c : self.gameObject().components())
        targets.push_back(c.get());
    for (Component* c : targets) {
        // Asked again at each turn, since an earlier handler may have disabled this component or
        // hidden the object.
        if (!c->isActiveAndEnabled())
            continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
    }
}
}  // namespace

bool Physics::SolidAt(Vec2 centre, float radius) const {
    for (Component* comp : world_.ComponentsOfType<Collider>()) {
        const auto* c = static_cast<const Collider*>(comp);
        if (!c->isSolid || !c->enabled() || c->gameObject().destroyed() ||
            !c->gameObject().activeInHierarchy())
            continue;
        const Vec2 box = c->Centre();
        const Vec2 half = c->HalfExtents();
        // The box's nearest point to the centre lies within the radius.
        const float dx = std::max(std::fabs(centre.x - box.x) - half.x, 0.0f);
        const float dy = std::max(std::fabs(centre.y - box.y) - half.y, 0.0f);
        // Strict, so a circle that only touches is free: half.x 1 at x 0 and a radius of 0.5
        // centred at x 1.5 on the same y give 0.25 < 0.25, which fails.
        if (dx * dx + dy * dy < radius * radius)
            return true;
    }
    return false;
}

bool Physics::SolidUnder(Vec2 centre, Vec2 forward, float halfLength, float halfWidth) const {
    // Places the outer circles so that they end flush with the footprint: halfLength 2 and
    // halfWidth 0.75 give centres at -1.25, 0 and 1.25, reaching exactly 2 each way. This needs
    // forward to have length 1. A footprint wider than long gets reach 0, three tests of one
    // circle.
    const float reach = std::max(halfLength - halfWidth, 0.0f);
    for (const float along : {-reach, 0.0f, reach}) {
        if (SolidAt(centre + forward * along, halfWidth))
            return true;
    }
    return false;
}

bool Physics::InContact(const Collider& trigger, const Collider& body) const {
    return std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
        return c.trigger.get() == &trigger && c.body.get() == &body;
    });
}

void Physics::Step() {
    // The colliders of shown objects in creation order, as FindObjectsOfType<Collider> gives
    // them, from lists kept between steps: a step allocates nothing while contacts hold.
    // Live: enabled on a shown object; a removed one no longer counts.
    triggers_.clear();
    bodies_.clear();
    const bool anyMarked = world_.anyMarkedDestroyed();
    for (Component* comp : world_.ComponentsOfType<Collider>()) {
        auto* c = static_cast<Collider*>(comp);
        if (c->isLive() && !c->isSolid && (!anyMarked || !c->gameObject().destroyed()))
            (c->isTrigger ? triggers_ : bodies_).push_back(c);
    }
    // Each volume placed once, then every trigger against every body.
    placedTriggers_.clear();
    for (const Collider* t : triggers_)
        placedTriggers_.push_back(t->Place());
    placedBodies_.clear();
    for (const Collider* b : bodies_)
        placedBodies_.push_back(b->Place());
    now_.clear();
    for (size_t i = 0; i < triggers_.size(); ++i) {
        Collider* t = triggers_[i];
        for (size_t j = 0; j < bodies_.size(); ++j) {
            Collider* b = bodies_[j];
            if (&t->gameObject() == &b->gameObject())
                continue;
            if (placedTriggers_[i].Overlaps(placedBodies_[j]))
                now_.push_back({t, b});
        }
    }
    std::vector<Contact>& previous = previous_;
    previous.swap(contacts_);
    // Forget contacts whose colliders are gone or no longer active.
    std::erase_if(previous, [](const Contact& c) {
        // A pair dropped here gets no exit call, and counts as new when its volumes next overlap.
        return !c.trigger || !c.body || !c.trigger->isActiveAndEnabled() ||
               !c.body->isActiveAndEnabled();
    });
    // Set before any handler runs, so InContact answers for this step's pairs when a handler asks.
    contacts_ = now_;
    const std::vector<Contact>& now = now_;
    for (const Contact& p : previous) {
        const bool still = std::any_of(now.begin(), now.end(), [&](const Contact& n) {
            return n.trigger == p.trigger && n.body == p.body;
        });
        if (!still && p.trigger && p.body) {
            Notify(*p.trigger, *p.body, false);
            // The first handler may have removed either object, whose Ref then reads as null.
            if (p.trigger && p.body)
                Notify(*p.body, *p.trigger, false);
        }
    }
    for (const Contact& n : now) {
        const bool before = std::any_of(previous.begin(), previous.end(), [&](const Contact& p) {
            return n.trigger == p.trigger && n.body == p.body;
        });
        if (!before && n.trigger && n.body) {
            Notify(*n.trigger, *n.body, true);
            if (n.trigger && n.body)
                Notify(*n.body, *n.trigger, true);
        }
    }
}

}  // namespace eng

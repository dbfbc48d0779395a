#include "platform/physics/Physics.h"

#include <algorithm>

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
        if (!c->isActiveAndEnabled())
            continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
    }
}
}  // namespace

bool Physics::InContact(const Collider& trigger, const Collider& body) const {
    return std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
        return c.trigger.get() == &trigger && c.body.get() == &body;
    });
}

void Physics::Step() {
    // The colliders of shown objects in object order (as FindObjectsOfType<Collider> gives
    // them), found by the flag each component gets when added instead of a dynamic_cast of
    // every component each frame.
    std::vector<Collider*> triggers, bodies;
    for (const auto& o : world_.objects()) {
        int shown = -1;  // tested once, only for objects that hold a collider
        for (const auto& comp : o->components()) {
            if (!comp->collider_)
                continue;
            if (shown < 0)
                shown = !o->destroyed() && o->activeInHierarchy() ? 1 : 0;
            if (shown == 0)
                break;
            auto* c = static_cast<Collider*>(comp.get());
            if (c->enabled())
                (c->isTrigger ? triggers : bodies).push_back(c);
        }
    }
    std::vector<Contact> now;
    for (Collider* t : triggers) {
        for (Collider* b : bodies) {
            if (&t->gameObject() == &b->gameObject())
                continue;
            if (t->Overlaps(*b))
                now.push_back({t, b});
        }
    }
    std::vector<Contact> previous;
    previous.swap(contacts_);
    // Forget contacts whose colliders are gone or no longer active.
    std::erase_if(previous, [](const Contact& c) {
        return !c.trigger || !c.body || !c.trigger->isActiveAndEnabled() ||
               !c.body->isActiveAndEnabled();
    });
    contacts_ = now;
    for (const Contact& p : previous) {
        const bool still = std::any_of(now.begin(), now.end(), [&](const Contact& n) {
            return n.trigger == p.trigger && n.body == p.body;
        });
        if (!still && p.trigger && p.body) {
            Notify(*p.trigger, *p.body, false);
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

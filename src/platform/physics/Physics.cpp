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
    // The colliders of shown objects in creation order, as FindObjectsOfType<Collider> gives
    // them, from lists kept between steps: a step allocates nothing while contacts hold.
    triggers_.clear();
    bodies_.clear();
    for (Component* comp : world_.ComponentsOfType<Collider>()) {
        auto* c = static_cast<Collider*>(comp);
        const GameObject& o = c->gameObject();
        if (c->enabled() && !o.destroyed() && o.activeInHierarchy())
            (c->isTrigger ? triggers_ : bodies_).push_back(c);
    }
    now_.clear();
    for (Collider* t : triggers_) {
        for (Collider* b : bodies_) {
            if (&t->gameObject() == &b->gameObject())
                continue;
            if (t->Overlaps(*b))
                now_.push_back({t, b});
        }
    }
    std::vector<Contact>& previous = previous_;
    previous.swap(contacts_);
    // Forget contacts whose colliders are gone or no longer active.
    std::erase_if(previous, [](const Contact& c) {
        return !c.trigger || !c.body || !c.trigger->isActiveAndEnabled() ||
               !c.body->isActiveAndEnabled();
    });
    contacts_ = now_;
    const std::vector<Contact>& now = now_;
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

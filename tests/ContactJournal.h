#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

// Writes down the trigger contacts its object is told of: "enter X" and "leave X", X being
// the other object's name, or its tag with `byTag`.
struct ContactJournal : eng::Component {
    bool byTag = false;
    std::vector<std::string> seen;

    void OnTriggerEnter(eng::Collider& other) override { seen.push_back("enter " + Of(other)); }
    void OnTriggerExit(eng::Collider& other) override { seen.push_back("leave " + Of(other)); }

private:
    std::string Of(const eng::Collider& other) const {
        return byTag ? other.gameObject().tag() : other.gameObject().name();
    }
};

// A 4 m square trigger volume named "Zone" at the origin, with its journal.
inline ContactJournal* AddTriggerZone(eng::World& world, bool byTag) {
    eng::GameObject* zone = world.CreateObject("Zone");
    auto* trigger = zone->AddComponent<eng::Collider>();
    trigger->isTrigger = true;
    trigger->size = {4, 4};
    auto* journal = zone->AddComponent<ContactJournal>();
    journal->byTag = byTag;
    return journal;
}

#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

// Writes down each trigger contact its object is told of: "enter X" / "leave X", where X is
// the other object's name or tag.
class ContactJournal : public eng::Component {
public:
    enum class By { Name, Tag };
    explicit ContactJournal(By by = By::Name) : by_(by) {}

    std::vector<std::string> seen;

    void OnTriggerEnter(eng::Collider& other) override { seen.push_back("enter " + Of(other)); }
    void OnTriggerExit(eng::Collider& other) override { seen.push_back("leave " + Of(other)); }

private:
    std::string Of(const eng::Collider& other) const {
        return by_ == By::Name ? other.gameObject().name() : other.gameObject().tag();
    }
    By by_;
};

// A 4 x 4 trigger volume "Zone" at the origin, with the journal of its contacts.
inline ContactJournal* AddTriggerZone(eng::World& world,
                                      ContactJournal::By by = ContactJournal::By::Name) {
    eng::GameObject* zone = world.CreateObject("Zone");
    auto* trigger = zone->AddComponent<eng::Collider>();
    trigger->isTrigger = true;
    trigger->size = {4, 4};
    return zone->AddComponent<ContactJournal>(by);
}

// Which components the frame's Update pass reaches: those enabled on shown objects, not
// those whose object (or a parent) is hidden, disabled or queued for removal, even when
// that happened earlier in the same frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestFrame.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace eng;

namespace {

class Counter : public Component {
public:
    std::function<void()> onUpdate;
    int updates = 0;
    void Update() override {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
};

TEST(EngineUpdatePass, OnlyEnabledComponentsOfShownObjectsNotQueuedForRemovalUpdate) {
    World world;
    GameObject* first = world.CreateObject("First");
    Counter* actor = first->AddComponent<Counter>();
    GameObject* parent = world.CreateObject("Parent");
    Counter* child = world.CreateObject("Child", parent)->AddComponent<Counter>();
    Counter* other = world.CreateObject("Other")->AddComponent<Counter>();
    Counter* later = world.CreateObject("Later")->AddComponent<Counter>();
    // The child is freed with its parent: its updates are counted outside it.
    int childUpdates = 0;
    child->onUpdate = [&] { ++childUpdates; };
    world.Step(kFrame);  // started, and a first Update
    world.Step(kFrame);
    ASSERT_EQ(childUpdates, 2);

    // Earlier in the pass: the parent is removed and another object hidden.
    actor->onUpdate = [&] {
        world.Destroy(parent);
        other->gameObject().SetActive(false);
        actor->onUpdate = nullptr;
    };
    world.Destroy(&later->gameObject(), 1.0);  // delayed: updates until then
    world.Step(kFrame);
    EXPECT_EQ(childUpdates, 2) << "its parent was removed earlier in the frame";
    EXPECT_EQ(other->updates, 2) << "hidden earlier in the frame";
    EXPECT_EQ(later->updates, 3);

    other->gameObject().SetActive(true);
    other->SetEnabled(false);
    world.Step(kFrame);
    EXPECT_EQ(other->updates, 2) << "disabled";
    other->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(other->updates, 3) << "shown and enabled again";
    EXPECT_EQ(later->updates, 5);
}

}  // namespace

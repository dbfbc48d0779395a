// Who hears of focus and pause changes: components whose type handles them, on shown
// objects, enabled when their turn comes, in creation order (of objects, then of the
// components on each), whatever the mix of types without handlers around them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestFrame.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace eng;

namespace {

// Writes "<id> focus <value>" or "<id> pause <value>" into the journal and runs what the
// test gives it there.
class AppListener : public Component {
public:
    AppListener(std::vector<std::string>& journal, std::string id)
        : journal_(journal), id_(std::move(id)) {}
    void OnApplicationFocus(bool hasFocus) override {
        journal_.push_back(id_ + " focus " + (hasFocus ? "1" : "0"));
        if (onCall)
            onCall();
    }
    void OnApplicationPause(bool paused) override {
        journal_.push_back(id_ + " pause " + (paused ? "1" : "0"));
        if (onCall)
            onCall();
    }
    std::function<void()> onCall;

private:
    std::vector<std::string>& journal_;
    std::string id_;
};

// Handles them through its base.
class DerivedListener : public AppListener {
public:
    using AppListener::AppListener;
};

// Hears pauses only.
class PauseListener : public Component {
public:
    explicit PauseListener(std::vector<std::string>& journal) : journal_(journal) {}
    void OnApplicationPause(bool paused) override {
        journal_.push_back(std::string("pause-only pause ") + (paused ? "1" : "0"));
    }

private:
    std::vector<std::string>& journal_;
};

class Silent : public Component {};

static_assert(KeepsBaseFocus<Silent> && KeepsBasePause<Silent>);
static_assert(!KeepsBaseFocus<DerivedListener> && !KeepsBasePause<DerivedListener>);
static_assert(KeepsBaseFocus<PauseListener> && !KeepsBasePause<PauseListener>);

TEST(EngineApplicationEvents, HandlersHearInCreationOrderAmongComponentsWithout) {
    World world;
    std::vector<std::string> journal;
    GameObject* a = world.CreateObject("A");
    a->AddComponent<Silent>();
    a->AddComponent<AppListener>(journal, "a1");
    GameObject* b = world.CreateObject("B");
    b->AddComponent<PauseListener>(journal);
    b->AddComponent<DerivedListener>(journal, "b-derived");
    GameObject* child = world.CreateObject("Child", b);
    child->AddComponent<Silent>();
    // Added without its type known: heard as any other.
    child->AddComponent(std::make_unique<AppListener>(journal, "child-untyped"));
    // Added to the first object last: it comes right after that object's others.
    a->AddComponent<AppListener>(journal, "a2");
    world.Step(kFrame);

    world.SendApplicationFocus(false);
    world.SendApplicationPause(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1 focus 0", "a2 focus 0", "b-derived focus 0",
                                                 "child-untyped focus 0", "a1 pause 1",
                                                 "a2 pause 1", "pause-only pause 1",
                                                 "b-derived pause 1", "child-untyped pause 1"}));
}

TEST(EngineApplicationEvents, HiddenDisabledAndRemovedComponentsHearNothing) {
    World world;
    std::vector<std::string> journal;
    auto* first = world.CreateObject("First")->AddComponent<AppListener>(journal, "first");
    auto* hidden = world.CreateObject("Hidden")->AddComponent<AppListener>(journal, "hidden");
    GameObject* parent = world.CreateObject("Parent");
    world.CreateObject("Child", parent)->AddComponent<AppListener>(journal, "child");
    auto* disabled = world.CreateObject("Off")->AddComponent<AppListener>(journal, "off");
    auto* later = world.CreateObject("Later")->AddComponent<AppListener>(journal, "later");
    world.CreateObject("Gone")->AddComponent<AppListener>(journal, "gone");
    world.Step(kFrame);
    hidden->gameObject().SetActive(false);
    parent->SetActive(false);
    disabled->SetEnabled(false);
    world.Destroy(world.Find("Gone"));  // queued: removed at the end of the frame

    // The first handler hides a later one and creates another: neither hears this change.
    first->onCall = [&] {
        later->SetEnabled(false);
        world.CreateObject("New")->AddComponent<AppListener>(journal, "new");
        first->onCall = nullptr;
    };
    world.SendApplicationFocus(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"first focus 1"}));

    journal.clear();
    hidden->gameObject().SetActive(true);
    parent->SetActive(true);
    disabled->SetEnabled(true);
    later->SetEnabled(true);
    world.Step(kFrame);
    world.SendApplicationPause(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"first pause 0", "hidden pause 0", "child pause 0",
                                                 "off pause 0", "later pause 0", "new pause 0"}));
}

}  // namespace

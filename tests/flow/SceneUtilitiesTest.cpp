/*
 * Checks small scene components by building scenes from JSON, loading them into a bare world and
 * stepping it. Callback lists in a scene call a journal component that records their names, and
 * tests compare the recorded order after each action. Type registration and the preference store
 * must be in place before a scene loads, which the fixture's setup takes care of. Components that
 * show, hide or recolour objects are judged by the state of those objects instead of by the
 * journal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestFrame.h"
#include "flow/CustomEvents.h"
#include "flow/FlowRegistration.h"
#include "flow/PlayerSelector.h"
#include "platform/PlatformRegistration.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

using nlohmann::json;

namespace {

// Notes which callback ran, so a scene's callback lists can be checked.
class EventJournal : public eng::Component {
public:
    // Static, so it is shared by journals in different worlds and outlives them; setup empties it
    // before each test.
    static inline std::vector<std::string> entries;
    void Note(const std::string& what) { entries.push_back(what); }
};

// One entry of a callback list: the object to look up, the registered component method to run on
// it, and its argument. The target is the object that Load adds to the scene.
json Call(const std::string& what) {
    return {{"target", "Journal"}, {"method", "EventJournal.Note"}, {"arg", what}};
}

// An object with CustomEvents whose every list notes its own name.
json Relay(json fields = json::object()) {
    json c = {{"type", "CustomEvents"}};
    for (const char* list :
         {"OnCreatedEvent", "OnBeginEvent", "OnShownEvent", "OnHiddenEvent", "OnRemovedEvent",
          "OnZoneEnterEvent", "EventAfterTime", "OnZoneExitEvent", "onAnimationEndEvent"}) {
        // The explicit array keeps this a list with one entry. A bare braced list would leave the
        // JSON library to choose between an array and an object.
        c[list] = json::array({Call(list)});
    }
    // Merged last so that a field passed by the test replaces a default of the same name.
    c.update(fields);
    return {{"name", "Relay"},
            {"components", {c, {{"type", "Collider"}, {"size", {2, 2}}, {"isTrigger", true}}}}};
}

class SceneUtilitiesTest : public ::testing::Test {
protected:
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::World> world_ = std::make_unique<eng::World>();

    eng::World& world() { return *world_; }
    // Gives a loop pass a world with no objects left over from the pass before.
    void Fresh() { world_ = std::make_unique<eng::World>(); }

    void SetUp() override {
        // Scenes name their component types as text, so the types must be registered before the
        // first load. This runs for each test, so repeated registration has to be harmless.
        eng::RegisterPlatformTypes();
        RegisterFlowTypes();
        eng::TypeRegistry::Instance()
            .Register<EventJournal>("EventJournal")
            .Method("Note", &EventJournal::Note);
        EventJournal::entries.clear();
        // The preferences keep a pointer to this fixture's store, which is why TearDown takes it
        // away again before the store is destroyed.
        eng::PlayerPrefs::SetStore(&store);
    }
    void TearDown() override { eng::PlayerPrefs::SetStore(nullptr); }

    // The objects must form a JSON array, because the journal is appended to it. The parameter is
    // a copy, so the caller's value stays as it was.
    void Load(json objects) {
        objects.push_back({{"name", "Journal"}, {"components", {{{"type", "EventJournal"}}}}});
        world().resources().PutScene("Test", json{{"objects", objects}});
        // Loads within the call, so callbacks of creation and start are already in the journal on
        // return.
        world().LoadSceneNow("Test");
    }
    void RunUntil(double gameSeconds) {
        while (world().clock().time + 1e-9 < gameSeconds)
            world().Step(kFrame);
    }
    // Entries noted since the last call.
    std::vector<std::string> Noted() {
        // Emptying the journal lets each comparison cover just the latest action. Tests also call
        // this and drop the result to discard the entries from loading.
        auto out = EventJournal::entries;
        EventJournal::entries.clear();
        return out;
    }
    using Names = std::vector<std::string>;
};

}  // namespace

TEST_F(SceneUtilitiesTest, CustomEventsRunTheirListsOnEveryLifecycleMoment) {
    // Being shown comes between creation and start.
    Load({Relay()});
    // A loaded scene has started by the time the load is done.
    EXPECT_EQ(Noted(), (Names{"OnCreatedEvent", "OnShownEvent", "OnBeginEvent"}));
    world().Step(kFrame);
    // A further frame repeats none of the three.
    EXPECT_TRUE(Noted().empty());
    eng::GameObject* relay = world().Find("Relay");
    relay->SetActive(false);
    EXPECT_EQ(Noted(), (Names{"OnHiddenEvent"}));
    relay->SetActive(true);
    EXPECT_EQ(Noted(), (Names{"OnShownEvent"}));
    relay->GetComponent<CustomEvents>()->AnimationEndEvent();
    EXPECT_EQ(Noted(), (Names{"onAnimationEndEvent"}));
    // The object is still active when it is destroyed, so the hidden list has to run before the
    // removed list.
    world().Destroy(relay);
    world().Step(kFrame);
    EXPECT_EQ(Noted(), (Names{"OnHiddenEvent", "OnRemovedEvent"}));
}

TEST_F(SceneUtilitiesTest, WithBothDelaysAtFiveTheEventAndTheHidingFallDueTogether) {
    // With equal delays the order within the frame matters: the timed event has to run before the
    // object is hidden.
    Load({Relay({{"DisableOrNot", true}, {"TimeToDisable", 5.0}, {"DelayEventTime", 5.0}})});
    world().Step(kFrame);
    const double started = world().clock().time;
    Noted();
    // Stops two frames early, which leaves room for the timers having started a frame before the
    // measured moment.
    RunUntil(started + 5.0 - 2 * kFrame);
    EXPECT_TRUE(Noted().empty());
    EXPECT_NE(world().Find("Relay"), nullptr);
    RunUntil(started + 5.0);
    EXPECT_EQ(Noted(), (Names{"EventAfterTime", "OnHiddenEvent"})) << "in the same frame";
    EXPECT_EQ(world().Find("Relay"), nullptr);
}

TEST_F(SceneUtilitiesTest, WithoutDisableOrNotTheObjectIsNeverHidden) {
    // The hiding delay is shorter than the event delay, so an object hidden in spite of the switch
    // would already be gone when the event is due.
    Load({Relay({{"DisableOrNot", false}, {"TimeToDisable", 0.5}, {"DelayEventTime", 2.0}})});
    world().Step(kFrame);
    Noted();
    // Many times the two second delay, so a repeating event would leave more than one entry.
    RunUntil(30.0);
    EXPECT_EQ(Noted(), (Names{"EventAfterTime"})) << "once";
    EXPECT_NE(world().Find("Relay"), nullptr);
}

TEST_F(SceneUtilitiesTest, OnlyAColliderWithTheWantedTagSetsOffTheZoneEvents) {
    struct Case {
        std::string bodyTag;
        Names expected;
    };
    // The lower-case and empty tags show that the match is exact and that an untagged body does
    // not count.
    for (const Case& c : {Case{"Enemy", {}}, Case{"", {}}, Case{"player", {}},
                          Case{"Player", {"OnZoneEnterEvent", "OnZoneExitEvent"}}}) {
        SCOPED_TRACE("tag '" + c.bodyTag + "'");
        Fresh();
        Load({Relay(),
              {{"name", "Walker"},
               {"tag", c.bodyTag},
               {"position", {10, 10}},
               {"components", {{{"type", "Collider"}, {"size", {1, 1}}}}}}});
        world().Step(kFrame);
        Noted();
        eng::GameObject* walker = world().Find("Walker");
        walker->SetPosition({0, 0});
        // A frame has to pass at each position, because the overlap is noticed during a step.
        // Moving in and out without one would leave nothing to notice.
        world().Step(kFrame);
        walker->SetPosition({10, 10});
        world().Step(kFrame);
        EXPECT_EQ(Noted(), c.expected);
    }
}

TEST_F(SceneUtilitiesTest, ACloseButtonHidesItsPanelThroughHideObject) {
    // The button is a child of the panel it closes, so it hides itself along with its parent.
    Load({{{"name", "TipPanel"},
           {"components", {{{"type", "Panel"}}, {{"type", "HideObject"}}}},
           {"children",
            {{{"name", "TipPanelClose"},
              {"components",
               {{{"type", "Button"},
                 {"onClick", {{{"target", "TipPanel"}, {"method", "HideObject.Hide"}}}}}}}}}}}});
    world().Step(kFrame);
    ASSERT_TRUE(world().Find("TipPanelClose")->GetComponent<eng::Button>()->Press());
    EXPECT_EQ(world().Find("TipPanel"), nullptr);
    // Find passes over inactive objects while FindAllByName returns them, so the two checks
    // together show that the panel was hidden and not destroyed.
    EXPECT_FALSE(world().FindAllByName("TipPanel").front()->activeSelf());
}

TEST_F(SceneUtilitiesTest, SwitchPanelsShowsMenuWhileTheToggleIsOnAndPanelWhileOff) {
    // The scene begins in the state that belongs to a toggle that is off: menu hidden, panel
    // shown. The first click therefore has to change both objects.
    Load({{{"name", "Switch"},
           {"components",
            {{{"type", "Toggle"}},
             {{"type", "SwitchPanels"}, {"Menu", "Menu"}, {"Panel", "Panel"}}}}},
          {{"name", "Menu"}, {"active", false}},
          {{"name", "Panel"}}});
    world().Step(kFrame);
    auto* toggle = world().Find("Switch")->GetComponent<eng::Toggle>();
    ASSERT_TRUE(toggle->Click());
    EXPECT_NE(world().Find("Menu"), nullptr);
    EXPECT_EQ(world().Find("Panel"), nullptr);
    ASSERT_TRUE(toggle->Click());
    EXPECT_EQ(world().Find("Menu"), nullptr);
    EXPECT_NE(world().Find("Panel"), nullptr);
}

TEST_F(SceneUtilitiesTest, PlayerSelectorDressesTheCharacterInTheStoredLook) {
    const json character = {{"name", "Character"},
                            {"components",
                             {{{"type", "Shape"}, {"color", "#808080"}},
                              {{"type", "PlayerSelector"},
                               {"CharacterMesh", "Character"},
                               {"CharacterMaterils", {"#ff0000", "#00ff00", "#0000ff"}}}}}};
    struct Case {
        int stored;  // -100: nothing stored
        eng::Color expected;
    };
    // The stored number is a position counted from zero: 2 picks the third colour, #0000ff, which
    // is {0, 0, 255, 255}. With nothing stored the first colour is used. With three looks, 3 and
    // -1 are out of range and leave the original #808080, which is 128 in each colour channel.
    for (const Case& c :
         {Case{-100, {255, 0, 0, 255}}, Case{0, {255, 0, 0, 255}}, Case{2, {0, 0, 255, 255}},
          Case{3, {128, 128, 128, 255}}, Case{-1, {128, 128, 128, 255}}}) {
        SCOPED_TRACE(c.stored);
        // Replaces the contents but keeps the object at the same address, so the pointer held by
        // the preferences remains valid.
        store = eng::MemoryPreferenceStore();
        if (c.stored != -100)
            store.SetInt("SelectedPlayer", c.stored);
        eng::Log::ClearLines();
        Fresh();
        Load({character});
        // Read straight after loading, so the look must be applied without waiting for a frame.
        EXPECT_EQ(world().Find("Character")->GetComponent<eng::ShapeRenderer>()->color, c.expected);
        const bool outOfRange = c.stored == 3 || c.stored == -1;
        EXPECT_EQ(eng::Log::Contains("PlayerSelector: no look number"), outOfRange);
    }
}

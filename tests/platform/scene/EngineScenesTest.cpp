/*
 * Tests how a World is built from JSON scene documents and what it does afterwards: objects kept
 * across loads, callbacks bound by name, error messages and trigger volumes. The fixture registers
 * the platform types and one test component with the shared TypeRegistry. The tests that load
 * scenes store documents in a World's resources and then load them by name. The kept component is
 * reached through a static pointer, which TearDown clears so that one test's object is not taken
 * for a duplicate's rival in the next.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestFrame.h"
#include "TriggerZone.h"
#include "platform/PlatformRegistration.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/DocumentLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

using namespace eng;
using nlohmann::json;

namespace {

// Keeps itself alive across scene loads; a later copy removes itself.
class Survivor : public Component {
public:
    static inline Survivor* instance = nullptr;
    int counter = 0;
    // The first copy claims the static pointer. A later copy finds it taken, so it destroys its
    // own object and returns before it can overwrite the pointer or ask to be kept.
    void Awake() override {
        if (instance && instance != this) {
            world().Destroy(&gameObject());
            return;
        }
        instance = this;
        world().DontDestroyOnLoad(&gameObject());
    }
    // A duplicate that removes itself also ends up here. Without the comparison its destruction
    // would clear the pointer to the kept copy.
    void OnDestroy() override {
        if (instance == this)
            instance = nullptr;
    }
    void Bump() { ++counter; }
    void Add(int n) { counter += n; }
    void SetFlag(bool on) { flag = on; }
    bool flag = false;
};

class ScenesTest : public ::testing::Test {
protected:
    // The names given here are the ones documents use: "counter" is a key of the component, and
    // "Survivor.Add" in a callback entry is the type name joined to the method name.
    void SetUp() override {
        RegisterPlatformTypes();
        TypeRegistry::Instance()
            .Register<Survivor>("Survivor")
            .Field("counter", &Survivor::counter)
            .Method("Bump", &Survivor::Bump)
            .Method("Add", &Survivor::Add)
            .Method("SetFlag", &Survivor::SetFlag);
    }
    void TearDown() override { Survivor::instance = nullptr; }

    // Loads the document in a fresh World and returns the DocumentError's message, or an empty
    // string when it loads. An exception of another type passes through and fails the test.
    std::string ErrorOf(const json& doc) {
        World world;
        world.resources().PutScene("Bad", doc);
        try {
            world.LoadSceneNow("Bad");
        } catch (const DocumentError& e) {
            return e.what();
        }
        return "";
    }
};

// Makes a scene of two objects: the Keeper with the given counter, and a bare object whose name
// shows which scene is loaded.
json SceneWithSurvivor(int counter, const std::string& extra) {
    return json{
        {"objects",
         {{{"name", "Keeper"}, {"components", {{{"type", "Survivor"}, {"counter", counter}}}}},
          {{"name", extra}}}}};
}

}  // namespace

TEST_F(ScenesTest, SurvivorIsKeptAcrossSceneLoadAndItsDuplicateRemovesItself) {
    World world;
    world.resources().PutScene("First", SceneWithSurvivor(1, "FirstOnly"));
    world.resources().PutScene("Second", SceneWithSurvivor(99, "SecondOnly"));
    world.LoadSceneNow("First");
    world.Step(kFrame);
    Survivor* first = Survivor::instance;
    ASSERT_NE(first, nullptr);
    // 5 differs from the counters in both documents (1 and 99), so the later check can tell kept
    // state from a component that was built anew.
    first->counter = 5;

    // Unlike LoadSceneNow above, the switch is given frames to happen: two steps pass before the
    // outcome is checked, which also covers the duplicate's removal.
    world.LoadScene("Second");
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(world.activeScene(), "Second");
    EXPECT_EQ(world.Find("FirstOnly"), nullptr);
    EXPECT_NE(world.Find("SecondOnly"), nullptr);
    EXPECT_EQ(Survivor::instance, first);
    EXPECT_EQ(first->counter, 5) << "the first keeps its state";
    // The Keeper of "Second" found the pointer taken in Awake and destroyed itself, so one
    // component is left.
    EXPECT_EQ(world.FindObjectsOfType<Survivor>().size(), 1u);
}

TEST_F(ScenesTest, CallbackListsBindMethodsByNameWithFixedOrSentArguments) {
    World world;
    world.resources().PutScene(
        "UI",
        json{
            {"objects",
             {{{"name", "Keeper"}, {"components", {{{"type", "Survivor"}}}}},
              {{"name", "Go"},
               {"components",
                {{{"type", "Button"},
                  {"onClick",
                   {{{"target", "Keeper"}, {"method", "Survivor.Bump"}},
                    {{"target", "Keeper"}, {"method", "Survivor.Add"}, {"arg", 10}},
                    {{"target", "Keeper"}, {"method", "GameObject.SetActive"}, {"arg", true}}}}}}}},
              {{"name", "Switch"},
               {"components",
                {{{"type", "Toggle"},
                  {"onValueChanged",
                   {{{"target", "Keeper"}, {"method", "Survivor.SetFlag"}}}}}}}}}}});
    world.LoadSceneNow("UI");
    world.Step(kFrame);
    ASSERT_TRUE(world.Find("Go")->GetComponent<Button>()->Press());
    // The document gives no counter, so it starts at 0; Bump adds 1 and Add brings its fixed 10,
    // making 11. One press therefore ran both entries.
    EXPECT_EQ(Survivor::instance->counter, 11);
    // The SetFlag entry has no "arg", so the method receives the value the toggle sends, here
    // true.
    world.Find("Switch")->GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_TRUE(Survivor::instance->flag);
}

TEST_F(ScenesTest, BadDocumentsNameTheFileAndThePlace) {
    struct Case {
        json doc;
        std::string expected;
    };
    // Each expected text is a part of the message. The places read as paths into the document:
    // /objects/0/components/0/txt is the key "txt" in the first component of the first object.
    // Only the first case also spells out the source name that a scene stored in memory gets.
    const std::vector<Case> cases = {
        {json{{"objects", {{{"name", "A"}, {"components", {{{"type", "Nope"}}}}}}}},
         "<memory>/scenes/Bad: /objects/0/components/0: unknown component type 'Nope'"},
        {json{{"objects", {{{"name", "A"}, {"components", {{{"type", "Label"}, {"txt", "x"}}}}}}}},
         "/objects/0/components/0/txt: unknown field 'txt' of Label"},
        {json{{"objects",
               {{{"name", "A"}, {"components", {{{"type", "Label"}, {"fontSize", "big"}}}}}}}},
         "/objects/0/components/0/fontSize: expected an integer"},
        {json{{"objects",
               {{{"name", "A"},
                 {"components",
                  {{{"type", "Button"},
                    {"onClick", {{{"target", "Ghost"}, {"method", "Survivor.Bump"}}}}}}}}}}},
         "/objects/0/components/0/onClick/0: no object named 'Ghost'"},
        {json{{"objects",
               {{{"name", "A"},
                 {"components",
                  {{{"type", "Button"},
                    {"onClick", {{{"target", "A"}, {"method", "Button.Fly"}}}}}}}}}}},
         "Button has no bindable method 'Fly'"},
        {json{{"objects", {{{"name", "A"}, {"colour", "red"}}}}},
         "/objects/0: unknown key 'colour'"},
    };
    for (const auto& c : cases) {
        const std::string err = ErrorOf(c.doc);
        EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err;
    }
}

TEST_F(ScenesTest, SyntaxErrorNamesLineAndColumn) {
    try {
        // The comma after "A" is the mistake, and it stands in the third line of this text. The
        // check fixes the line and leaves the column open.
        DocumentLoader::ParseText("{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
                                  "data/x.json");
        FAIL() << "no error";
    } catch (const DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("data/x.json: line 3"), std::string::npos) << e.what();
    }
}

TEST_F(ScenesTest, TriggerVolumesReportEnterAndLeaveWithTheOtherTag) {
    World world;
    ContactJournal* z = AddTriggerZone(world, ContactJournal::By::Tag);
    GameObject* player = world.CreateObject("Player");
    player->SetTag("Player");
    player->AddComponent<Collider>();
    // Starts outside the zone, so the first step must record nothing.
    player->SetPosition({10, 0});
    world.Step(kFrame);
    EXPECT_TRUE(z->seen.empty());
    player->SetPosition({1, 1});
    // Two steps are spent inside, yet the journal may hold a single "enter": staying in the zone
    // is not a new entry.
    world.Step(kFrame);
    world.Step(kFrame);
    player->SetPosition({10, 0});
    world.Step(kFrame);
    EXPECT_EQ(z->seen, (std::vector<std::string>{"enter Player", "leave Player"}));
}

/*
 * Puts a World through awkward moments: objects removed, hidden, shown or extended from inside
 * their own hooks, exceptions thrown by waits and posted work, repeated destroys, and bodies that
 * vanish while in contact. Probe components append "id:Hook" to a journal the test owns, and a
 * lambda set by the test then acts from inside that hook. The test steps the world by kFrame and
 * compares the whole journal, so a missing, extra or misplaced hook fails it. Tests on tasks use
 * plain flags instead, which the coroutines set through references.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestFrame.h"
#include "TriggerZone.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

using namespace eng;

namespace {

using Journal = std::vector<std::string>;

// Records every hook it receives; optional actions run inside chosen hooks.
class Probe : public Component {
public:
    Probe(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    // Empty actions are skipped. They are assigned after AddComponent returns, so onAwake and
    // onEnable can only fire if the object was hidden when the probe was added.
    std::function<void(Probe&)> onAwake, onEnable, onDisable, onDestroy;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { journal_.push_back(id_ + ":Start"); }
    void Update() override { journal_.push_back(id_ + ":Update"); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    // The entry is written before the action runs, so hooks that the action sets off appear after
    // it: hiding the object inside onEnable gives "a:OnEnable", then "a:OnDisable".
    void Note(const char* hook, const std::function<void(Probe&)>& action) {
        journal_.push_back(id_ + ":" + hook);
        if (action)
            action(*this);
    }
    Journal& journal_;
    std::string id_;
};

// Adds no hooks of its own; it gives tasks and delayed calls an owner.
class Host : public Component {};

// The coroutine keeps a reference to the flag, so the caller's bool must outlive the wait.
Task SetAfter(double seconds, bool& flag) {
    co_await WaitForSeconds(seconds);
    flag = true;
}

// The condition is taken by value, so it lives in the coroutine's own frame; a reference to the
// caller's temporary lambda would dangle after the first suspension.
Task WaitOn(std::function<bool()> condition, bool& flag) {
    co_await WaitUntil(std::move(condition));
    flag = true;
}

}  // namespace

TEST(EngineEdgeCases, ChildrenOfAnObjectRemovedInAwakeGetNoEnableStartOrUpdate) {
    Journal j;
    World world;
    GameObject* parent = world.CreateObject("Parent");
    // Hidden first, so that Awake waits until onAwake has been assigned.
    parent->SetActive(false);
    GameObject* child = world.CreateObject("Child", parent);
    child->AddComponent<Probe>(j, "c");
    parent->AddComponent<Probe>(j, "p")->onAwake = [](Probe& p) {
        p.world().Destroy(&p.gameObject());
    };

    parent->SetActive(true);
    EXPECT_TRUE(child->destroyed()) << "removed with its parent";
    EXPECT_EQ(world.Find("Child"), nullptr);
    world.Step(kFrame);
    // The child still gets Awake although its parent was destroyed a moment earlier. Neither probe
    // was ever enabled, so OnDestroy comes without an OnDisable before it.
    EXPECT_EQ(j, (Journal{"p:Awake", "c:Awake", "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_TRUE(world.objects().empty());
}

TEST(EngineEdgeCases, ShowingAgainInsideOnDisableLeavesTheWholeTreeRunning) {
    Journal j;
    World world;
    GameObject* o = world.CreateObject("Panel");
    bool revived = false;
    o->AddComponent<Probe>(j, "a")->onDisable = [&revived](Probe& p) {
        // Limits the action to the first OnDisable; without the flag, a later hide would be undone
        // as well.
        if (!revived) {
            revived = true;
            p.gameObject().SetActive(true);
        }
    };
    o->AddComponent<Probe>(j, "b");
    world.CreateObject("Child", o)->AddComponent<Probe>(j, "c");
    world.Step(kFrame);

    // SetActive(true) runs nested inside this call, and the inner request must win for the panel,
    // its second probe and its child.
    o->SetActive(false);
    ASSERT_TRUE(o->activeInHierarchy());
    j.clear();
    world.Step(kFrame);
    EXPECT_EQ(j, (Journal{"a:Update", "b:Update", "c:Update"}));
}

TEST(EngineEdgeCases, HidingInsideOnEnableStopsTheRestOfTheTreeWaking) {
    Journal j;
    World world;
    GameObject* o = world.CreateObject("Panel");
    o->SetActive(false);
    o->AddComponent<Probe>(j, "a")->onEnable = [](Probe& p) { p.gameObject().SetActive(false); };
    o->AddComponent<Probe>(j, "b");
    world.CreateObject("Child", o)->AddComponent<Probe>(j, "c");

    o->SetActive(true);
    world.Step(kFrame);
    // "b" shares the object with "a" and still gets Awake, but no OnEnable; "c" on the child gets
    // neither. The step adds nothing, since no probe is left enabled to Start.
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable", "b:Awake"}));
}

TEST(EngineEdgeCases, TasksAndDelayedCallsStartedInOnDestroyNeverRun) {
    Journal j;
    World world;
    GameObject* o = world.CreateObject("Car");
    bool taskRan = false, callRan = false;
    // OnDestroy runs during the first step, so the task and the call are started by an owner
    // already on its way out.
    o->AddComponent<Probe>(j, "a")->onDestroy = [&](Probe& p) {
        p.StartCoroutine(SetAfter(0.1, taskRan));
        p.Invoke([&callRan] { callRan = true; }, 0.1);
    };
    world.Destroy(o);
    // Thirty frames are half a second, five times the 0.1 s delay, so anything still pending would
    // have shown itself.
    for (int i = 0; i < 30; ++i)
        world.Step(kFrame);
    EXPECT_FALSE(taskRan);
    EXPECT_FALSE(callRan);
    // Zero means the task was dropped, not left suspended.
    EXPECT_EQ(world.tasks().Count(), 0u);
}

TEST(EngineEdgeCases, DestroyTwiceDelayedThenAtOnceAndBeforeASceneUnload) {
    Journal j;
    World world;
    world.resources().PutScene("Empty", nlohmann::json{{"objects", nlohmann::json::array()}});
    GameObject* a = world.CreateObject("A");
    a->AddComponent<Probe>(j, "a");
    // The delayed request is overtaken by an immediate one, which is then repeated; "a" must still
    // get OnDisable and OnDestroy once each.
    world.Destroy(a, 1.0);
    world.Destroy(a);
    world.Destroy(a);
    GameObject* b = world.CreateObject("B");
    b->AddComponent<Probe>(j, "b");
    world.Destroy(b, 5.0);
    world.Step(kFrame);
    world.LoadScene("Empty");
    // 400 frames are about 6.7 s, past the 5 s removal still pending for "b" when the scene change
    // took it away.
    for (int i = 0; i < 400; ++i)
        world.Step(kFrame);
    // "a" has no Start because it was destroyed before its first frame. "b" has a single Update,
    // as the scene change removes it before the next frame's updates.
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "b:Start", "b:Update",
                          "a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
    EXPECT_TRUE(world.objects().empty());
}

TEST(EngineEdgeCases, AThrowingWaitConditionOrDelayedCallEndsOnlyItself) {
    // The failures below are expected, so echo is off while they happen; the log still records
    // them for the Contains checks.
    Log::SetEcho(false);
    World world;
    Host* h = world.CreateObject("H")->AddComponent<Host>();
    bool never = false, other = false, later = false;
    h->StartCoroutine(WaitOn([]() -> bool { throw std::runtime_error("no such car"); }, never));
    h->Invoke([] { throw std::runtime_error("call broke"); }, 0.0);
    h->StartCoroutine(SetAfter(0.0, other));
    EXPECT_NO_THROW(world.Step(kFrame));
    EXPECT_TRUE(other) << "the other task of the frame still ran";
    EXPECT_NO_THROW(world.Step(kFrame));
    h->StartCoroutine(SetAfter(0.0, later));
    world.Step(kFrame);
    EXPECT_FALSE(never);
    EXPECT_TRUE(later);
    // The failed wait is discarded too, not kept for another try.
    EXPECT_EQ(world.tasks().Count(), 0u);
    EXPECT_TRUE(Log::Contains("Timed task condition failed: no such car"));
    EXPECT_TRUE(Log::Contains("Delayed call failed: call broke"));
    Log::SetEcho(true);
}

TEST(EngineEdgeCases, WaitsOfWholeFramesEndOnThatFrame) {
    // Frame steps are floats; sums of them must neither miss nor anticipate the frame.
    for (int startFrame : {0, 7, 5000}) {
        for (int frames : {1, 2, 3, 30, 90, 600}) {
            SCOPED_TRACE(std::to_string(frames) + " frames from frame " +
                         std::to_string(startFrame));
            World world;
            Host* h = world.CreateObject("H")->AddComponent<Host>();
            for (int i = 0; i < startFrame; ++i)
                world.Step(kFrame);
            bool task = false, call = false;
            h->StartCoroutine(SetAfter(frames / 60.0, task));
            h->Invoke([&call] { call = true; }, frames / 60.0);
            // Stops one step short: for 90 frames the wait is 1.5 s, still pending after 89 steps
            // and over on the 90th. For a single frame this loop does nothing.
            for (int i = 1; i < frames; ++i)
                world.Step(kFrame);
            EXPECT_FALSE(task);
            EXPECT_FALSE(call);
            world.Step(kFrame);
            EXPECT_TRUE(task);
            EXPECT_TRUE(call);
        }
    }
}

TEST(EngineEdgeCases, NonStandardExceptionInDispatchedWorkKeepsTheRestOfTheBatch) {
    Log::SetEcho(false);
    World world;
    int ran = 0;
    // An int is not a std::exception, so a handler for that type alone would let it escape and
    // lose the rest of the queue.
    world.dispatcher().Post([] { throw 42; });
    world.dispatcher().Post([&ran] { ++ran; });
    EXPECT_NO_THROW(world.Step(kFrame));
    EXPECT_EQ(ran, 1);
    Log::SetEcho(true);
}

TEST(EngineEdgeCases, ComponentsAddedInsideOnDisableAndOnDestroyAreSafe) {
    Journal j;
    World world;
    GameObject* o = world.CreateObject("Box");
    o->AddComponent<Probe>(j, "a")->onDisable = [&j](Probe& p) {
        // Enough to move the component list in memory while it is being walked.
        for (int i = 0; i < 16; ++i)
            p.gameObject().AddComponent<Probe>(j, "n");
    };
    o->AddComponent<Probe>(j, "b");
    world.Step(kFrame);
    j.clear();
    o->SetActive(false);
    // The sixteen "n" probes join an object that is being hidden, so they neither wake nor receive
    // OnDisable, and "b" is still reached after the list has grown.
    EXPECT_EQ(j, (Journal{"a:OnDisable", "b:OnDisable"}));
    world.Destroy(o);
    EXPECT_NO_FATAL_FAILURE(world.Step(kFrame));
    EXPECT_TRUE(world.objects().empty());
}

TEST(EngineEdgeCases, TriggerContactsSurviveABodyHiddenOrRemovedBetweenSteps) {
    World world;
    ContactJournal* z = AddTriggerZone(world);
    GameObject* a = world.CreateObject("A");
    a->AddComponent<Collider>();
    // Gives the body a journal as well, so both sides of the contact can be checked.
    auto* za = a->AddComponent<ContactJournal>();
    GameObject* b = world.CreateObject("B");
    b->AddComponent<Collider>();
    world.Step(kFrame);
    EXPECT_EQ(z->seen, (Journal{"enter A", "enter B"}));
    EXPECT_EQ(za->seen, (Journal{"enter Zone"})) << "the body is told too";

    a->SetActive(false);
    world.Destroy(b);
    // By the end of this step B is removed; the next one runs with B gone and A still hidden.
    world.Step(kFrame);
    world.Step(kFrame);
    a->SetActive(true);
    world.Step(kFrame);
    // Hidden or removed bodies stop counting without a leave; shown again, they enter anew.
    EXPECT_EQ(z->seen, (Journal{"enter A", "enter B", "enter A"}));
}

/*
 * Pins down when a component's hooks run as its object is created, shown, hidden, destroyed or
 * unloaded with its scene. Recorders append "id:Hook" to a journal owned by the test, which
 * changes the object tree, steps the world by kFrame and compares the whole journal, often
 * clearing it between phases. Showing and hiding bring their hooks at once, while Start, Update
 * and the hooks of a plain Destroy wait for Step. Other tests read the resulting state instead:
 * what Find returns, whether a Ref is null, and whether an object counts as shown.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestFrame.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/scene/ResourceLibrary.h"

using namespace eng;

namespace {

// Records every hook it receives into a shared journal.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string id)
        : journal_(journal), id_(std::move(id)) {}
    void Awake() override { journal_.push_back(id_ + ":Awake"); }
    void OnEnable() override { journal_.push_back(id_ + ":OnEnable"); }
    void Start() override { journal_.push_back(id_ + ":Start"); }
    void Update() override { journal_.push_back(id_ + ":Update"); }
    void OnDisable() override { journal_.push_back(id_ + ":OnDisable"); }
    void OnDestroy() override { journal_.push_back(id_ + ":OnDestroy"); }

private:
    // Held by reference, so the journal must outlive the recorder.
    std::vector<std::string>& journal_;
    std::string id_;
};

}  // namespace

TEST(EngineLifecycle, HooksRunInOrderAcrossCreationStartHideAndRemoval) {
    std::vector<std::string> j;
    World world;
    GameObject* o = world.CreateObject("A");
    o->AddComponent<Recorder>(j, "a");
    // On a shown object both hooks have run by the time AddComponent returns; Start waits for the
    // next step.
    EXPECT_EQ(j, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));

    world.Step(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));

    j.clear();
    o->SetActive(false);
    world.Step(kFrame);  // hidden: no Update
    o->SetActive(true);
    world.Step(kFrame);  // Start is not repeated
    // Showing the object again brings OnEnable but no second Awake.
    EXPECT_EQ(j, (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:Update"}));

    j.clear();
    world.Destroy(o);
    EXPECT_TRUE(j.empty()) << "the hooks wait for the end of the frame";
    world.Step(kFrame);
    // A removed object takes no further part in the frame.
    EXPECT_EQ(j, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_EQ(world.Find("A"), nullptr);
}

TEST(EngineLifecycle, ObjectCreatedHiddenWakesOnlyWhenShownAndChildrenFollowParent) {
    std::vector<std::string> j;
    World world;
    GameObject* parent = world.CreateObject("P");
    GameObject* child = world.CreateObject("C", parent);
    // Only the parent is switched off. The child's own flag stays on, so the ancestor alone holds
    // back its Awake.
    parent->SetActive(false);
    child->AddComponent<Recorder>(j, "c");
    world.Step(kFrame);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update"}));
}

TEST(EngineLifecycle, DelayedRemovalHappensAfterGameTime) {
    World world;
    GameObject* o = world.CreateObject("Car");
    world.Destroy(o, 1.5);
    // 89 frames are about 1.483 s; the 90th reaches 1.5 s, and the object must be gone by the end
    // of that same step.
    for (int i = 0; i < 89; ++i)
        world.Step(kFrame);
    EXPECT_NE(world.Find("Car"), nullptr) << "still there just before 1.5 s";
    world.Step(kFrame);
    EXPECT_EQ(world.Find("Car"), nullptr);
}

TEST(EngineLifecycle, RefReadsNullOnceTheObjectIsGone) {
    World world;
    GameObject* o = world.CreateObject("X");
    Ref<GameObject> ref(o);
    EXPECT_TRUE(ref);
    world.Destroy(o);
    // Destroy leaves the object in place until the frame ends, so the Ref is checked only after a
    // step.
    world.Step(kFrame);
    EXPECT_FALSE(ref);
}

namespace {

// On its removal, notes whether the object and component it watches are still there.
class UnloadWatcher : public Component {
public:
    // The watched pointers are stored as Refs, which can still be tested once their targets are
    // gone. A null component simply reads as gone.
    UnloadWatcher(std::vector<std::string>& journal, GameObject* object, Component* component)
        : journal_(journal), object_(object), component_(component) {}
    // Searches the world in the middle of an unload. In the test below both watchers find one
    // recorder, the kept object's: Second's own recorder no longer counts while Second's hooks
    // run.
    void OnDestroy() override {
        journal_.push_back(std::string(object_ ? "object there" : "object gone") + ", " +
                           (component_ ? "component there" : "component gone") + ", " +
                           std::to_string(world().FindObjectsOfType<Recorder>().size()) +
                           " recorders found");
    }

private:
    std::vector<std::string>& journal_;
    Ref<GameObject> object_;
    Ref<Component> component_;
};

}  // namespace

TEST(EngineLifecycle, ASceneUnloadRemovesItsRootsOneAfterAnother) {
    std::vector<std::string> j;
    World world;
    world.resources().PutScene("Empty", nlohmann::json{{"objects", nlohmann::json::array()}});
    GameObject* kept = world.CreateObject("Kept");
    kept->AddComponent<Recorder>(j, "kept");
    // Exempts the object from the unload, so "kept" must not appear in the journal after the scene
    // change.
    world.DontDestroyOnLoad(kept);
    GameObject* first = world.CreateObject("First");
    Component* firstRecorder = first->AddComponent<Recorder>(j, "first");
    world.CreateObject("Child", first)->AddComponent<Recorder>(j, "child");
    GameObject* second = world.CreateObject("Second");
    second->AddComponent<Recorder>(j, "second");
    GameObject* third = world.CreateObject("Third");
    // The second root watches a root removed before it and one removed after it.
    second->AddComponent<UnloadWatcher>(j, third, firstRecorder);
    // Third has no Recorder, so its watcher's line is the only trace it leaves in the journal.
    third->AddComponent<UnloadWatcher>(j, second, nullptr);
    world.Step(kFrame);

    j.clear();
    // The unload is complete when this call returns; no step is needed. Within one tree every
    // OnDisable comes before the first OnDestroy, which is why the child's OnDisable precedes
    // "first:OnDestroy".
    world.LoadSceneNow("Empty");
    // Root by root: each tree's hooks before the next tree's, and a tree already removed
    // reads as gone to the trees after it.
    EXPECT_EQ(j,
              (std::vector<std::string>{"first:OnDisable", "child:OnDisable", "first:OnDestroy",
                                        "child:OnDestroy", "second:OnDisable", "second:OnDestroy",
                                        "object there, component gone, 1 recorders found",
                                        "object gone, component gone, 1 recorders found"}));
    // Stops the test on failure, since the next line reads front().
    ASSERT_EQ(world.objects().size(), 1u);
    EXPECT_EQ(world.objects().front().get(), kept);
    EXPECT_EQ(world.Find("First"), nullptr);
    EXPECT_EQ(world.FindAllByName("Child").size(), 0u);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
}

TEST(EngineLifecycle, StartsWaitForTheFrameAndFollowCreationOrderWhateverTheOrderShown) {
    std::vector<std::string> j;
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    GameObject* c = world.CreateObject("C");
    a->SetActive(false);
    // Recorders are added in the order c, b, a, the reverse of the objects' creation, so the
    // expected order can only come from the objects.
    c->AddComponent<Recorder>(j, "c");
    b->AddComponent<Recorder>(j, "b");
    a->AddComponent<Recorder>(j, "a");
    b->SetActive(false);  // live, then not: no Start while hidden
    a->SetActive(true);
    // Drops the Awake, OnEnable and OnDisable entries made so far, leaving only what the step
    // produces.
    j.clear();
    world.Step(kFrame);
    // All Starts of the frame come before its first Update.
    EXPECT_EQ(j, (std::vector<std::string>{"a:Start", "c:Start", "a:Update", "c:Update"}));

    j.clear();
    b->SetActive(true);
    world.Step(kFrame);
    // "b" already woke when its recorder was added, so showing it brings only OnEnable, then its
    // first Start. The others do not start again.
    EXPECT_EQ(
        j, (std::vector<std::string>{"b:OnEnable", "b:Start", "a:Update", "b:Update", "c:Update"}));
}

TEST(EngineLifecycle, ShownFollowsEveryAncestorThroughHidingAndReparenting) {
    World world;
    GameObject* top = world.CreateObject("Top");
    GameObject* mid = world.CreateObject("Mid", top);
    GameObject* leaf = world.CreateObject("Leaf", mid);
    GameObject* other = world.CreateObject("Other");

    top->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "a grandparent hides the leaf";
    // Now two flags hide the leaf. Showing the top clears one of them, and the leaf stays hidden
    // until mid is shown too.
    mid->SetActive(false);
    top->SetActive(true);
    EXPECT_TRUE(top->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy()) << "the parent still hides it";
    mid->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());

    // Moving under a hidden object hides the moved subtree; moving out shows it again.
    other->SetActive(false);
    // Mid's own flag is still on; only its new parent hides it, so detaching it below is enough to
    // show it and its leaf.
    mid->SetParent(other);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    mid->SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());

    // A child made under a hidden object starts hidden; a hidden child stays hidden when
    // its parent is shown.
    GameObject* late = world.CreateObject("Late", other);
    EXPECT_FALSE(late->activeInHierarchy());
    GameObject* shy = world.CreateObject("Shy", late);
    // Sets shy's own flag while its ancestors already hide it, so the flag has to be remembered
    // until they are shown.
    shy->SetActive(false);
    other->SetActive(true);
    EXPECT_TRUE(late->activeInHierarchy());
    EXPECT_FALSE(shy->activeInHierarchy());
}

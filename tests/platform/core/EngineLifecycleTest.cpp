#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFrame.h"
#include "platform/core/World.h"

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
    std::vector<std::string>& journal_;
    std::string id_;
};

}  // namespace

TEST(EngineLifecycle, HooksRunInOrderAcrossCreationStartHideAndRemoval) {
    std::vector<std::string> j;
    World world;
    GameObject* o = world.CreateObject("A");
    o->AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));

    world.Step(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));

    j.clear();
    o->SetActive(false);
    world.Step(kFrame);  // hidden: no Update
    o->SetActive(true);
    world.Step(kFrame);  // Start is not repeated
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
    world.Step(kFrame);
    EXPECT_FALSE(ref);
}

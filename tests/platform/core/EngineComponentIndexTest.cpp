#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "TestFrame.h"
#include "platform/core/World.h"

using namespace eng;

namespace {

class Marker : public Component {};
class SpecialMarker : public Marker {};
class Other : public Component {};

// Writes its name into the journal on each Update and runs what the test gives it there.
class Ticker : public Component {
public:
    Ticker(std::vector<std::string>& journal, std::string id) : journal_(journal), id_(id) {}
    void Update() override {
        journal_.push_back(id_);
        if (onUpdate)
            onUpdate();
    }
    std::function<void()> onUpdate;

private:
    std::vector<std::string>& journal_;
    std::string id_;
};

// Its Update is its own even though nobody outside may name it.
class HiddenTicker : public Component {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};

static_assert(KeepsBaseUpdate<Marker> && KeepsBaseUpdate<SpecialMarker>);
static_assert(!KeepsBaseUpdate<Ticker> && !KeepsBaseUpdate<HiddenTicker>);

// What finding by type gave before the index: every object in creation order, each
// component cast in turn.
template <class T>
std::vector<T*> Scan(const World& world, bool includeHidden) {
    std::vector<T*> out;
    for (const auto& o : world.objects()) {
        if (o->destroyed() || (!includeHidden && !o->activeInHierarchy()))
            continue;
        for (const auto& c : o->components()) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
    }
    return out;
}

template <class T>
void ExpectSameAsScan(const World& world) {
    for (bool hidden : {false, true}) {
        EXPECT_EQ(world.FindObjectsOfType<T>(hidden), Scan<T>(world, hidden))
            << (hidden ? "hidden included" : "shown only");
        const auto all = Scan<T>(world, hidden);
        EXPECT_EQ(world.FindObjectOfType<T>(hidden), all.empty() ? nullptr : all.front());
    }
}

}  // namespace

TEST(EngineComponentIndex, FindingByTypeMatchesAScanThroughAMixOfChanges) {
    World world;
    std::mt19937 random(7);
    std::vector<GameObject*> objects;
    ExpectSameAsScan<Marker>(world);  // Marker's list now exists; the others come later
    for (int step = 0; step < 600; ++step) {
        const int what = static_cast<int>(random() % 8);
        GameObject* some = objects.empty() ? nullptr : objects[random() % objects.size()];
        SCOPED_TRACE(testing::Message() << "step " << step << ", change " << what);
        if (what == 0 || !some) {
            // A new object, a root or a child of another.
            GameObject* parent = some && random() % 2 ? some : nullptr;
            objects.push_back(world.CreateObject(std::to_string(step), parent));
        } else if (what == 1) {
            some->AddComponent<Marker>();  // often to an object older than the newest
        } else if (what == 2) {
            some->AddComponent<SpecialMarker>();
        } else if (what == 3) {
            some->AddComponent<Other>();
        } else if (what == 4) {
            some->SetActive(!some->activeSelf());
        } else if (what == 5) {
            world.Destroy(some);  // out of the results at once, removed at the frame's end
        } else if (what == 6) {
            world.Step(kFrame);
            std::erase_if(objects, [&](GameObject* o) {
                for (const auto& live : world.objects()) {
                    if (live.get() == o)
                        return false;
                }
                return true;
            });
        } else {
            GameObject* other = objects[random() % objects.size()];
            bool cycle = false;
            for (GameObject* p = other; p; p = p->parent())
                cycle = cycle || p == some;
            if (!cycle)
                some->SetParent(random() % 3 ? other : nullptr);
        }
        ExpectSameAsScan<Marker>(world);
        ExpectSameAsScan<SpecialMarker>(world);
        if (step > 300)  // first asked for with many components in the world already
            ExpectSameAsScan<Other>(world);
        ExpectSameAsScan<Component>(world);
        if (HasFailure())
            return;
    }
}

TEST(EngineComponentIndex, UpdatesRunInCreationOrderOfObjectsThenComponents) {
    std::vector<std::string> j;
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    b->AddComponent<Ticker>(j, "b1");
    a->AddComponent<Ticker>(j, "a1");
    b->AddComponent<Ticker>(j, "b2");
    a->AddComponent<Ticker>(j, "a2");
    world.Step(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"a1", "a2", "b1", "b2"}));

    // Hidden and shown again, disabled and enabled again: the place in the order is kept.
    j.clear();
    a->SetActive(false);
    a->SetActive(true);
    b->components()[0]->SetEnabled(false);
    b->components()[0]->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"a1", "a2", "b1", "b2"}));
}

TEST(EngineComponentIndex, WhatAnUpdateChangesTakesEffectInTheNextFrame) {
    std::vector<std::string> j;
    World world;
    GameObject* first = world.CreateObject("First");
    GameObject* second = world.CreateObject("Second");
    GameObject* third = world.CreateObject("Third");
    auto* t1 = first->AddComponent<Ticker>(j, "first");
    auto* t2 = second->AddComponent<Ticker>(j, "second");
    auto* t3 = third->AddComponent<Ticker>(j, "third");
    world.Step(kFrame);

    // The first removes the third and disables the second, then creates a new ticker.
    j.clear();
    t1->onUpdate = [&] {
        world.Destroy(third);
        t2->SetEnabled(false);
        world.CreateObject("New")->AddComponent<Ticker>(j, "new");
        t1->onUpdate = nullptr;
    };
    t3->onUpdate = [&] { ADD_FAILURE() << "a removed object took part in the frame"; };
    world.Step(kFrame);
    EXPECT_EQ(j, std::vector<std::string>{"first"});

    j.clear();
    t2->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"first", "second", "new"}));
}

TEST(EngineComponentIndex, ASceneLoadedAtOnceInsideUpdateEndsThePassSafely) {
    std::vector<std::string> j;
    World world;
    world.resources().PutScene("Empty", nlohmann::json{{"objects", nlohmann::json::array()}});
    auto* loader = world.CreateObject("Loader")->AddComponent<Ticker>(j, "loader");
    world.CreateObject("Later")->AddComponent<Ticker>(j, "later");
    world.Step(kFrame);
    j.clear();
    loader->onUpdate = [&] { world.LoadSceneNow("Empty"); };  // removes both objects
    world.Step(kFrame);
    EXPECT_EQ(j, std::vector<std::string>{"loader"});
    EXPECT_TRUE(world.objects().empty());
    EXPECT_TRUE(world.FindObjectsOfType<Ticker>(true).empty());
}

TEST(EngineComponentIndex, AnUpdateOfItsOwnIsCalledWhateverItsAccess) {
    World world;
    GameObject* o = world.CreateObject("O");
    auto* hidden = o->AddComponent<HiddenTicker>();
    // Added without its type known: called too.
    o->AddComponent(std::make_unique<HiddenTicker>());
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(hidden->updates, 2);
    EXPECT_EQ(static_cast<HiddenTicker*>(o->components()[1].get())->updates, 2);
}

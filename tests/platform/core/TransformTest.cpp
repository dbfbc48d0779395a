// World transforms, which objects keep once worked out, and the removal marks, which are
// read of every object every frame: both must follow every change at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestFrame.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace eng;

namespace {

// The world transform worked out from the local ones alone, nothing kept.
Placement Expected(const GameObject& o) {
    // A root's local values are its world values, which ends the recursion.
    if (!o.parent())
        return {o.localPosition(), o.localRotation()};
    const Placement up = Expected(*o.parent());
    // The offset turns with the parent before it is added, while angles simply add up with no
    // wrapping: a base at 90 and an arm at 30 give 120.
    return {up.position + Rotate(o.localPosition(), up.rotation), up.rotation + o.localRotation()};
}

TEST(Transform, AKeptWorldTransformFollowsEveryChangeAboveOrOnTheObject) {
    World world;
    GameObject* base = world.CreateObject("Base");
    GameObject* arm = world.CreateObject("Arm", base);
    GameObject* hand = world.CreateObject("Hand", arm);
    GameObject* other = world.CreateObject("Other");
    base->SetPosition({10.0f, 0.0f});
    base->SetRotation(90.0f);
    arm->SetLocalPosition({2.0f, 0.0f});
    arm->SetLocalRotation(30.0f);
    hand->SetLocalPosition({0.0f, 1.5f});
    other->SetPosition({-4.0f, 3.0f});
    other->SetRotation(-45.0f);

    // The changes build on one another and their order matters: the later ones rely on the parents
    // that the earlier ones set.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"the root moves",
         [&] {
             base->SetPosition({12.0f, -3.0f});
         }},
        {"the root turns", [&] { base->SetRotation(200.0f); }},
        {"the middle moves locally",
         [&] {
             arm->SetLocalPosition({-1.0f, 4.0f});
         }},
        {"the middle turns locally", [&] { arm->SetLocalRotation(-75.0f); }},
        {"the middle is placed in the world",
         [&] {
             // This sets world values on an object with a parent, so the local ones must be worked
             // back from them. Expected then reads those local values, which shows that the two
             // agree.
             arm->SetPlacement({{3.0f, 3.0f}, 10.0f});
         }},
        {"the leaf is placed in the world",
         [&] {
             hand->SetPosition({7.0f, -2.0f});
         }},
        {"the middle goes under another root", [&] { arm->SetParent(other); }},
        {"that root moves",
         [&] {
             other->SetPosition({0.5f, 0.25f});
         }},
        {"the old root moves (no longer above)",
         [&] {
             // The arm now hangs under the other root, so neither it nor the hand may move with
             // this one.
             base->SetPosition({99.0f, 99.0f});
         }},
        {"the middle becomes a root", [&] { arm->SetParent(nullptr); }},
        {"the leaf goes under the old root", [&] { hand->SetParent(base); }},
    };
    for (const auto& [what, change] : changes) {
        // Read first, so that each change meets transforms already kept.
        for (GameObject* o : {base, arm, hand, other})
            (void)o->placement();
        change();
        // All four objects are compared after each change, so one that was wrongly left stale, or
        // wrongly moved, shows up even when the change was not made on it.
        for (GameObject* o : {base, arm, hand, other}) {
            const Placement expected = Expected(*o);
            EXPECT_EQ(o->position(), expected.position) << what << ": " << o->name();
            EXPECT_EQ(o->rotation(), expected.rotation) << what << ": " << o->name();
        }
    }
}

TEST(Transform, AChildOfARemovedObjectIsItselfRemovedAfterTheWorldHadNoneMarked) {
    World world;
    GameObject* keep = world.CreateObject("Keep");
    GameObject* parent = world.CreateObject("Parent");
    GameObject* child = world.CreateObject("Child", parent);
    GameObject* later = world.CreateObject("Later");
    EXPECT_FALSE(child->destroyed());

    world.Destroy(parent);
    EXPECT_TRUE(parent->destroyed());
    EXPECT_TRUE(child->destroyed()) << "removed with its parent, in the same frame";
    EXPECT_FALSE(keep->destroyed());
    world.Step(kFrame);
    // The step frees the parent and the child, so their pointers are dead from here on and the
    // search goes by name.
    EXPECT_TRUE(world.FindAllByName("Child").empty());

    // Delayed: nothing is marked until the time comes.
    world.Destroy(later, 1.0);
    world.Step(kFrame);
    EXPECT_FALSE(later->destroyed());
    // This child is made after the removal was scheduled, and must still go with its parent.
    world.CreateObject("Under", later);
    // The bound on the frames makes a removal that never comes fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 60 && !world.FindAllByName("Later").empty(); ++i)
        world.Step(kFrame);
    EXPECT_TRUE(world.FindAllByName("Under").empty()) << "went with its parent";
    EXPECT_FALSE(keep->destroyed()) << "every mark was counted out with its object";

    // A new removal after the world had none marked again.
    GameObject* again = world.CreateObject("Again");
    GameObject* below = world.CreateObject("Below", again);
    world.Destroy(again);
    // The mark must be seen through the parent again, although the world had gone back to having
    // none.
    EXPECT_TRUE(below->destroyed());
}

}  // namespace

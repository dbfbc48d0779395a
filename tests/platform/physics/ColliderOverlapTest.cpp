// Whether two volumes overlap, for each pair of shapes and either way round, edges touching
// included: what the physics step reports contacts by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

using namespace eng;

namespace {

// One side of a case. The size is the full width and height, so a box of 2 reaches 1 from its
// centre.
struct Volume {
    Collider::Shape shape;
    Vec2 at;
    Vec2 size;  // a box's
    float radius = 0.0f;
};

TEST(ColliderOverlap, EachPairOfShapesEitherWayRound) {
    using S = Collider::Shape;
    struct Case {
        std::string what;
        Volume a, b;
        bool overlap;
    };
    // Touching counts as overlap: two circles of radius 1 whose centres are 2 apart do. The circle
    // at (1.6, 1.6) is about 0.85 from the box's corner at (1, 1), beyond its radius of 0.8,
    // though their bounding boxes overlap.
    const std::vector<Case> cases = {
        {"boxes apart", {S::Box, {0, 0}, {2, 2}}, {S::Box, {3, 0}, {2, 2}}, false},
        {"boxes touching edges", {S::Box, {0, 0}, {2, 2}}, {S::Box, {2, 0}, {2, 2}}, true},
        {"boxes apart on y only", {S::Box, {0, 0}, {2, 2}}, {S::Box, {0.5f, 2.5f}, {2, 2}}, false},
        {"circles apart", {S::Circle, {0, 0}, {}, 1}, {S::Circle, {2.5f, 0}, {}, 1}, false},
        {"circles touching", {S::Circle, {0, 0}, {}, 1}, {S::Circle, {0, 2}, {}, 1}, true},
        {"circle beside a box's side",
         {S::Box, {0, 0}, {2, 2}},
         {S::Circle, {1.5f, 0}, {}, 0.6f},
         true},
        {"circle off a box's corner",
         {S::Box, {0, 0}, {2, 2}},
         {S::Circle, {1.6f, 1.6f}, {}, 0.8f},
         false},
        {"circle inside a box", {S::Box, {0, 0}, {4, 4}}, {S::Circle, {0.5f, 0}, {}, 0.2f}, true},
    };
    // One world serves all the cases. Objects of earlier cases stay in it without harm, as the
    // world is never stepped and each check names its two colliders.
    World world;
    for (const Case& c : cases) {
        Collider* colliders[2];
        int i = 0;
        for (const Volume& v : {c.a, c.b}) {
            // An offset from the object too: the volume's centre is the object's plus it.
            GameObject* o = world.CreateObject(c.what);
            // Taking the offset away here puts the volume's centre back at v.at: for a box at (3,
            // 0) the object stands at (2.75, 0.5).
            o->SetPosition(v.at - Vec2{0.25f, -0.5f});
            Collider* collider = o->AddComponent<Collider>();
            collider->shape = v.shape;
            collider->size = v.size;
            collider->radius = v.radius;
            collider->offset = {0.25f, -0.5f};
            colliders[i++] = collider;
        }
        EXPECT_EQ(colliders[0]->Overlaps(*colliders[1]), c.overlap) << c.what;
        EXPECT_EQ(colliders[1]->Overlaps(*colliders[0]), c.overlap) << c.what << ", turned round";
        // The placed volumes must give the same answer as the colliders they come from.
        EXPECT_EQ(colliders[0]->Place().Overlaps(colliders[1]->Place()), c.overlap) << c.what;
    }
}

}  // namespace

// Solid volumes (a building's walls) in the movement of the town's packages: the car and the
// walker stop at them, and a driver getting out is stood on free ground.
#include <gtest/gtest.h>

#include "TestFrame.h"
#include "game/CarEnterExitRules.h"
#include "game/packages/CharacterEnterExit.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "game/packages/WalkingCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

class SolidWallsTest : public ::testing::Test {
protected:
    void SetUp() override { VehicleEnterExitManager::SetRules(nullptr); }
    // The game registers its rules for every run; put them back for the tests after this.
    void TearDown() override { VehicleEnterExitManager::SetRules(&CarEnterExitRules::Instance()); }

    // A wall of `size` centred at `centre`.
    eng::GameObject* Wall(eng::Vec2 centre, eng::Vec2 size) {
        eng::GameObject* wall = world.CreateObject("Wall");
        wall->SetPosition(centre);
        auto* c = wall->AddComponent<eng::Collider>();
        c->size = size;
        c->isSolid = true;
        return wall;
    }
    void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            world.Step(kFrame);
    }

    eng::World world;
};

TEST_F(SolidWallsTest, ACarDrivenAtAWallStopsInFrontOfItAndDrivesOnWithoutOne) {
    for (const bool withWall : {true, false}) {
        eng::World fresh;
        eng::GameObject* car = fresh.CreateObject("Car");
        auto* vehicle = car->AddComponent<VehicleController>();
        vehicle->controlled = true;
        if (withWall) {
            eng::GameObject* wall = fresh.CreateObject("Wall");
            wall->SetPosition({0.0f, 20.0f});
            auto* c = wall->AddComponent<eng::Collider>();
            c->size = {20.0f, 4.0f};
            c->isSolid = true;
        }
        fresh.input().Press(eng::Key::W);  // rotation 0 faces +y, at the wall
        for (float t = 0; t < 4.0f; t += kFrame)
            fresh.Step(kFrame);
        if (withWall) {
            // The car's front (2.25 m ahead of its centre) stays out of the wall at y 18.
            EXPECT_LE(car->position().y + 2.25f, 18.0f + 0.01f);
            EXPECT_GT(car->position().y, 10.0f) << "it drove up to the wall";
        } else {
            EXPECT_GT(car->position().y, 25.0f) << "nothing in the way";
        }
    }
}

TEST_F(SolidWallsTest, AWalkerStopsAtAWallAndSlidesAlongIt) {
    Wall({0.0f, 5.0f}, {100.0f, 2.0f});  // y 4..6
    eng::GameObject* person = world.CreateObject("Person");
    person->AddComponent<WalkingCharacter>();
    world.input().Press(eng::Key::W);
    world.input().Press(eng::Key::D);
    RunFor(3.0f);
    EXPECT_LE(person->position().y, 4.0f - 0.4f + 0.01f);
    EXPECT_GT(person->position().x, 5.0f) << "the sideways part of the walk goes on";
}

TEST_F(SolidWallsTest, GettingOutBesideAWallStandsTheDriverOnFreeGround) {
    eng::GameObject* character = world.CreateObject("Character");
    character->AddComponent<CharacterEnterExit>();
    eng::GameObject* car = world.CreateObject("Car");
    auto* vehicle = car->AddComponent<VehicleController>();
    auto* manager = world.CreateObject("Manager")->AddComponent<VehicleEnterExitManager>();
    manager->character = character;
    // A building along the car's left, where the driver would first be stood.
    Wall({-4.0f, 0.0f}, {4.0f, 12.0f});  // x -6..-2
    world.Step(kFrame);
    manager->EnterVehicle(*vehicle);
    world.Step(kFrame);
    manager->ExitVehicle();
    EXPECT_FALSE(world.physics().SolidAt(character->position(), 0.4f))
        << character->position().x << "," << character->position().y;
    EXPECT_GT(character->position().x, 0.0f) << "on the car's other side";
}

}  // namespace

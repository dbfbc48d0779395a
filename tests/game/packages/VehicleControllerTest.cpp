// The arcade car on its own: a parked car stays put, while one given a speed, a driver or
// riders still moves them every frame.
#include <gtest/gtest.h>

#include "TestFrame.h"
#include "game/packages/VehicleController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {

class VehicleControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = world.CreateObject("Car");
        car->SetPosition({5.0f, -3.0f});
        vehicle = car->AddComponent<VehicleController>();
        world.Step(kFrame);  // started
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }

    eng::World world;
    eng::GameObject* car = nullptr;
    VehicleController* vehicle = nullptr;
};

TEST_F(VehicleControllerTest, AParkedCarStaysExactlyWhereItStands) {
    Frames(120);
    EXPECT_EQ(car->position(), (eng::Vec2{5.0f, -3.0f}));
    EXPECT_EQ(vehicle->Speed(), 0.0f);
}

TEST_F(VehicleControllerTest, ACarGivenASpeedCoastsToAStopWithNoOneInIt) {
    vehicle->SetSpeed(36.0f);  // 10 m/s, facing +y
    Frames(1);
    EXPECT_GT(car->position().y, -3.0f);
    EXPECT_LT(vehicle->Speed(), 36.0f) << "the drag slows it";
    Frames(120);
    EXPECT_EQ(vehicle->Speed(), 0.0f);
    const eng::Vec2 stopped = car->position();
    Frames(10);
    EXPECT_EQ(car->position(), stopped);

    // Backwards too: a negative speed is taken back to zero the same way.
    vehicle->SetSpeed(-18.0f);
    Frames(1);
    EXPECT_LT(car->position().y, stopped.y);
    Frames(120);
    EXPECT_EQ(vehicle->Speed(), 0.0f);
}

TEST_F(VehicleControllerTest, RidersOfAStandingCarAreKeptAtItsPosition) {
    eng::GameObject* rider = world.CreateObject("Rider");
    rider->SetPosition({40.0f, 40.0f});
    vehicle->riders.emplace_back(rider);
    Frames(1);
    EXPECT_EQ(rider->position(), car->position());
}

TEST_F(VehicleControllerTest, AReverseLimitBelowZeroStillSetsAParkedCarGoing) {
    // An odd setting, but one the car has always followed: the speed is held at or above
    // the negative of the reverse limit.
    vehicle->reverseTopSpeed = -18.0f;
    Frames(1);
    EXPECT_EQ(vehicle->Speed(), 18.0f);
    EXPECT_GT(car->position().y, -3.0f);
}

}  // namespace

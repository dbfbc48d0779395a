#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "game/Car.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace {

// The runner on the real gameplay scene, where objects are created at the scene's start.
class ScenarioRunnerGamePlayTest : public ::testing::Test {
protected:
    int Run(const std::string& text) {
        return runner.Run(ScenarioScript::FromText(text), "test.scn", false);
    }
    eng::World& world() { return runner.session().world(); }
    int PriceOf(int carIndex) {
        for (const Car* car : world().FindObjectsOfType<Car>(/*includeHidden=*/true)) {
            if (car->carIndex == carIndex)
                return car->priceInCash;
        }
        ADD_FAILURE() << "no car " << carIndex;
        return -1;
    }

    eng::MemoryPreferenceStore store;
    std::ostringstream out, err;
    ScenarioRunner runner{store, out, err};
};

// The cars are created by the car manager's start; their own start (the marker rule, the
// owner figure) has run before the line after load-scene.
TEST_F(ScenarioRunnerGamePlayTest, CarsCreatedAtTheSceneStartHaveStartedBeforeTheNextLine) {
    store.SetInt("CarPurchased_Pony Hatch 2006", 1);  // car 1
    ASSERT_EQ(Run("set-car-price 3 3001\nload-scene GamePlay\n"
                  "expect-marker 3 off\nexpect-marker 0 on\n"
                  "expect-hidden \"Car 02 Owner\"\nexpect-visible \"Car 01 Owner\""),
              0)
        << out.str() << err.str();
}

// A price given before the gameplay scene starts holds for every later creation of the car:
// after a relaunch too, and also when given in the boot scenes of the new run. One given while
// the car exists holds from its next creation.
TEST_F(ScenarioRunnerGamePlayTest, CarPricesHoldFromTheNextCreationAndAcrossARelaunch) {
    const std::string toGamePlay = "wait 12.2\ntap PlayButton\nwait 7.2\nexpect-scene GamePlay\n";
    ASSERT_EQ(Run("set-pref PrivacyStatus int 1\nset-car-price 0 100\nload-scene GamePlay"), 0)
        << err.str();
    const int catalogueCar2 = PriceOf(2);
    EXPECT_EQ(PriceOf(0), 100);
    ASSERT_EQ(Run("set-car-price 2 300"), 0) << err.str();
    EXPECT_EQ(PriceOf(2), catalogueCar2) << "the live car keeps its price";
    EXPECT_NE(err.str().find("car 2 exists already"), std::string::npos) << err.str();

    ASSERT_EQ(Run("relaunch\nexpect-scene Logo\nset-car-price 1 200\n" + toGamePlay), 0)
        << out.str() << err.str();
    EXPECT_EQ(PriceOf(0), 100);
    EXPECT_EQ(PriceOf(1), 200);
    EXPECT_EQ(PriceOf(2), 300);
}

// A vehicle without car data is walked up to like a car: it alone is in reach.
TEST_F(ScenarioRunnerGamePlayTest, MoveToTheBossVehicleBringsItAloneInReach) {
    ASSERT_EQ(Run("load-scene GamePlay\nmove-to BossCar\nframes 1"), 0) << err.str();
    auto* manager = world().FindObjectOfType<VehicleEnterExitManager>();
    ASSERT_NE(manager, nullptr);
    VehicleController* target = manager->TargetVehicle();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->gameObject().name(), "BossCar");

    ASSERT_EQ(Run("tap CarEnterButton\nexpect-driving yes"), 0) << out.str() << err.str();
    EXPECT_EQ(Run("move-to BossCar"), 2) << "the character sits in it";
    EXPECT_NE(err.str().find("the character already sits in BossCar"), std::string::npos)
        << err.str();
}

}  // namespace

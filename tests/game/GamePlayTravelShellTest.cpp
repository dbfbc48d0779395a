// The gameplay screen on the real scene: bus travel, pause/home/restart and the reward store.
#include <string>
#include <vector>

#include "GamePlayFixture.h"
#include "game/BusStopHandler.h"
#include "game/RewardStorePanel.h"
#include "game/packages/HudNavigationElement.h"
#include "game/packages/ThirdPersonCamera.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// The tests compare whole strings, so a change of wording on the travel panel has to be repeated
// in these two constants.
const std::string kFareLine = "Fare is 20$ For Single Travel";
const std::string kNoCashLine = "You Dont Have Enough Cash For The Trip.";
}  // namespace

// --- Bus travel --------------------------------------------------------------------------

class TravelTest : public GamePlayFixture {
protected:
    // Walks into the zone of stop `index` and lets physics report it.
    void EnterStop(int index) {
        Character().SetPosition(Hud().busStops[index]->gameObject().position());
        Step(2);
        // A fatal assertion returns only from this helper, so the calling test carries on after a
        // failed entry and its later checks may fail too.
        ASSERT_TRUE(Shown("TravelingOptionsPanel"));
    }
    std::string DestinationButton(int i) {
        return "TravelDestinationButtons[" + std::to_string(i) + "]";
    }
};

TEST_F(TravelTest, EnteringAStopMakesItCurrentAndLocksItsButton) {
    EnterStop(3);
    EXPECT_EQ(Hud().currentPlayerBusStop, 3);
    EXPECT_EQ(Hud().currentPlayerBusStopName, "Neighbour01");
    EXPECT_EQ(Text("LocationDetails"), "Your Current Location is AT : Neighbour01");
    // With stop 3 current, buttons 0 to 2 and 4 to 6 stay pressable and only button 3 is locked;
    // the streamed index names the button that broke the rule.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ButtonOf(DestinationButton(i)).interactable, i != 3) << i;
    EXPECT_FALSE(Press(DestinationButton(3)));

    ASSERT_TRUE(Press("CloseTravelingOptionsPanel"));
    EXPECT_FALSE(Shown("TravelingOptionsPanel"));
    // Entering a second stop shows that the lock moves with the current stop: button 3 has to open
    // again when button 0 closes, or locks would pile up with each visit.
    EnterStop(0);
    EXPECT_EQ(Hud().currentPlayerBusStop, 0);
    EXPECT_TRUE(ButtonOf(DestinationButton(3)).interactable);
    EXPECT_FALSE(ButtonOf(DestinationButton(0)).interactable);
}

TEST_F(TravelTest, DrivingThroughAStopOpensNothing) {
    Car& car = *CarByIndex(0);
    // Cash equal to the price lets the purchase go through without bargaining.
    SetCash(car.priceInCash);
    WalkUpAndInteract(car.gameObject());
    ASSERT_TRUE(Press("BuyButton"));
    ASSERT_TRUE(Press("DriveButton"));
    // The car is moved, not the character, so the stop's zone is entered by a car that is being
    // driven, and that must not bring up the panel.
    car.gameObject().SetPosition(Hud().busStops[4]->gameObject().position());
    Step(2);
    EXPECT_FALSE(Shown("TravelingOptionsPanel"));
}

TEST_F(TravelTest, ExactFarePaysAndLeavesNothing) {
    EnterStop(0);
    // The fare is 20, so 20 - 20 leaves 0; this fails if the cash check demands more than the fare
    // instead of at least the fare.
    SetCash(20);
    ASSERT_TRUE(Press(DestinationButton(6)));
    EXPECT_EQ(Cash(), 0);
    EXPECT_FALSE(Shown("TravelingOptionsPanel"));
    EXPECT_TRUE(Shown("TravelingLoadingPanel"));
    EXPECT_EQ(Text("TravelingLoadingPanelInfo"), "Traveling To Market");
}

// Cash of 19 is one short of the fare. The second pass starts just as the first warning has been
// replaced, so it proves that every refusal shows the warning again and starts its own two
// seconds.
TEST_F(TravelTest, EachRefusalRestoresTheFareLineTwoSecondsAfterItself) {
    EnterStop(0);
    SetCash(19);
    for (int refusal = 0; refusal < 2; ++refusal) {
        SCOPED_TRACE(refusal);
        ASSERT_TRUE(Press(DestinationButton(1)));
        EXPECT_EQ(Cash(), 19);
        EXPECT_EQ(Text("TravelingFareAndWarning"), kNoCashLine);
        EXPECT_TRUE(Shown("TravelingOptionsPanel"));
        EXPECT_FALSE(Shown("TravelingLoadingPanel"));
        // The two runs bracket the delay: at 1.95 seconds the warning must still stand, and at
        // 1.95 + 0.05 = 2 seconds the fare line must be back.
        RunFor(1.95);
        EXPECT_EQ(Text("TravelingFareAndWarning"), kNoCashLine);
        RunFor(0.05);
        EXPECT_EQ(Text("TravelingFareAndWarning"), kFareLine);
    }
}

// The runs add up from the button press: 2.95 and 3.00 bracket the move, 3.95 and 4.00 the camera
// turn, 6.95 and 7.00 the end of the loading panel. A changed delay in one stage shows up at its
// own pair of checks.
TEST_F(TravelTest, TripMovesAtThreeTurnsTheCameraAtFourAndEndsAtSeven) {
    EnterStop(0);
    const BusStopHandler& market = *Hud().busStops[6];
    // Taken after entering the stop and before the press, so it is the exact placement the
    // character must keep until the third second.
    const eng::Placement start = Character().placement();
    auto& rig = *Hud().CharacterCameraRig;
    ASSERT_TRUE(Press(DestinationButton(6)));
    RunFor(2.95);
    EXPECT_EQ(Character().placement(), start);
    RunFor(0.05);
    EXPECT_EQ(Character().placement(), market.DropLocation);
    // This check needs the rig's angle before the trip to differ from the market's value; if the
    // two were equal in the scene, it would fail although the camera had not turned yet.
    EXPECT_NE(rig.x, market.CharacterCameraXvalue);
    RunFor(0.95);
    EXPECT_NE(rig.x, market.CharacterCameraXvalue);
    RunFor(0.05);
    EXPECT_EQ(rig.x, market.CharacterCameraXvalue);
    EXPECT_EQ(rig.y, market.CharacterCameraYvalue);
    RunFor(2.95);
    EXPECT_TRUE(Shown("TravelingLoadingPanel"));
    RunFor(0.05);
    EXPECT_FALSE(Shown("TravelingLoadingPanel"));
    // The trip itself does not change the current stop.
    EXPECT_EQ(Hud().currentPlayerBusStop, 0);
}

// One second passes before the pause and 1.95 + 0.05 after it, which makes the three seconds to
// the move. The ten seconds spent paused are longer than a whole trip, so a delay that ignored the
// pause would be noticed.
TEST_F(TravelTest, PauseHoldsATripUntilResume) {
    EnterStop(0);
    const eng::Placement start = Character().placement();
    ASSERT_TRUE(Press(DestinationButton(2)));
    RunFor(1.0);
    ASSERT_TRUE(Press("PauseButton"));
    RunFor(10.0);
    EXPECT_EQ(Character().placement(), start);
    EXPECT_TRUE(Shown("TravelingLoadingPanel"));
    ASSERT_TRUE(Press("ResumeButton"));
    RunFor(1.95);
    EXPECT_EQ(Character().placement(), start);
    RunFor(0.05);
    EXPECT_EQ(Character().placement(), Hud().busStops[2]->DropLocation);
}

TEST_F(TravelTest, UnknownDestinationTakesNoFare) {
    EnterStop(0);
    // 100 covers the fare of 20, so the unchanged cash comes from the unknown name and not from a
    // refusal for lack of money.
    SetCash(100);
    Hud().TravelToTheGivenPoint("office");  // names match exactly, case included
    EXPECT_EQ(Cash(), 100);
    EXPECT_FALSE(Shown("TravelingLoadingPanel"));
    EXPECT_TRUE(eng::Log::Contains("No bus stop for the travel destination \"office\""));
}

// A drop point inside a trigger zone would put the arriving character straight into that zone. The
// check covers the triggers of the whole scene, not just those of the bus stops.
TEST_F(TravelTest, EveryStopDropsOutsideEveryZone) {
    for (const auto& stop : Hud().busStops) {
        SCOPED_TRACE(stop->BusStopName);
        for (eng::Collider* zone : W().FindObjectsOfType<eng::Collider>()) {
            if (!zone->isTrigger)
                continue;
            EXPECT_FALSE(zone->Contains(stop->DropLocation.position)) << zone->gameObject().name();
        }
    }
}

// --- Pause, home and restart -------------------------------------------------------------

using ShellTest = GamePlayFixture;

TEST_F(ShellTest, PauseStopsGameTimeAndResumeStartsIt) {
    ASSERT_TRUE(Press("PauseButton"));
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(W().timeScale(), 0.0f);
    ASSERT_TRUE(Press("ResumeButton"));
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(W().timeScale(), 1.0f);
}

TEST_F(ShellTest, HomeReachesTheMainMenuAfterSevenSeconds) {
    ASSERT_TRUE(Press("PauseButton"));
    ASSERT_TRUE(Press("HomeButton"));
    // Home is pressed while the game is paused, so the time scale must be back at 1 for a delay
    // counted in game time to run out.
    EXPECT_EQ(W().timeScale(), 1.0f);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_TRUE(Shown("LoadingPanel"));
    RunFor(6.95);
    EXPECT_EQ(W().activeScene(), "GamePlay");
    RunFor(0.05);
    EXPECT_EQ(W().activeScene(), "MainMenu");
}

TEST_F(ShellTest, RestartRebuildsTheSceneFromTheStoreAfterSevenSeconds) {
    Car& car = *CarByIndex(0);
    SetCash(car.priceInCash);
    WalkUpAndInteract(car.gameObject());
    ASSERT_TRUE(Press("BuyButton"));
    // The handle tests true while the old HUD exists and false once it is destroyed. It is needed
    // because the scene is called GamePlay both before and after the restart, so the name alone
    // cannot show that a reload took place.
    eng::Ref<GamePlayHUD> before(&Hud());
    ASSERT_TRUE(Press("PauseButton"));
    ASSERT_TRUE(Press("RestartGame"));
    EXPECT_TRUE(Shown("LoadingPanel"));
    RunFor(6.95);
    EXPECT_TRUE(before);
    RunFor(0.05);
    EXPECT_FALSE(before);
    EXPECT_EQ(W().activeScene(), "GamePlay");
    // The new scene gets two steps to set itself up before its cars and panels are checked.
    Step(2);
    const eng::Placement spot = W().FindObjectOfType<CarManager>()->PurchasedCarsSpawnPoints[0];
    // The car is looked up again because the reference taken at the top belongs to the scene that
    // was torn down. As the only car bought, it stands at the first spawn point for purchased
    // cars.
    EXPECT_EQ(CarByIndex(0)->gameObject().placement(), spot);
    EXPECT_TRUE(Shown("ObjectivePanel"));
    EXPECT_FALSE(Shown("LoadingPanel"));
}

// --- Reward store ------------------------------------------------------------------------

class RewardStoreTest : public GamePlayFixture {
protected:
    // Gives car 5 a price of 4000. GoogleTest runs the constructor before SetUp, so the price is
    // in place by the time the fixture is set up.
    RewardStoreTest() { prices = {{5, 4000}}; }  // beyond the 3000 of a fresh install
    RewardStorePanel& Store() { return *Obj("RewardAdsStore")->GetComponent<RewardStorePanel>(); }
    // Collects the state of the five buttons in order, so that one comparison checks both the open
    // button and the locked ones.
    std::vector<bool> Unlocked() {
        std::vector<bool> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(ButtonOf("RewardButtons[" + std::to_string(i) + "]").interactable);
        return out;
    }
    // Builds the expected state with a single open button: Only(3) gives false, false, false,
    // true, false. The index counts from zero and must stay within 0 to 4, since the element
    // access is unchecked.
    static std::vector<bool> Only(int i) {
        std::vector<bool> v(5, false);
        v[i] = true;
        return v;
    }
};

// Rewards 1 to 5 pay 500, 1000, 1500, 2000 and 2500, which is 7500 for a full round. Each payment
// opens the next button, and after the fifth, 5 % 5 = 0 brings back the first.
TEST_F(RewardStoreTest, LadderPaysFiveHundredStepsAndStartsOver) {
    ASSERT_TRUE(Press("RewardStoreButton"));
    ASSERT_TRUE(Shown("RewardAdsStore"));
    EXPECT_EQ(Unlocked(), Only(0));
    int cash = Cash();
    for (int reward = 1; reward <= 5; ++reward) {
        SCOPED_TRACE(reward);
        const std::string button = "RewardButtons[" + std::to_string(reward - 1) + "]";
        // Set beforehand so that the press has something to clear: asking for coins must drop a
        // pending bargain request, leaving one kind of reward outstanding.
        Hud().RewardBargain = true;
        ASSERT_TRUE(Press(button));
        EXPECT_TRUE(Hud().RewardCoins);
        EXPECT_FALSE(Hud().RewardBargain);
        // Rewards count from 1 while buttons count from 0, which leaves 0 free to mean that no
        // request is open.
        EXPECT_EQ(Store().myRewardIndex, reward);
        Store().GiveRewardAfterAdSucceessful(reward);
        cash += 500 * reward;
        EXPECT_EQ(Cash(), cash);
        EXPECT_FALSE(Hud().RewardCoins);
        EXPECT_EQ(Store().myRewardIndex, 0);
        EXPECT_EQ(Unlocked(), Only(reward % 5));
    }
    // The stored number also counts from 1, so the value for the first button is 1 and not 0.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("RewardStoreButtonsUnlocked"), 1);
}

TEST_F(RewardStoreTest, NoRewardOnlyEndsTheRequest) {
    ASSERT_TRUE(Press("RewardStoreButton"));
    ASSERT_TRUE(Press("RewardButtons[0]"));
    const int cash = Cash();
    // Zero stands for no reward: the request is cleared as after a payment, but the cash and the
    // open button stay as they were.
    Store().GiveRewardAfterAdSucceessful(0);
    EXPECT_EQ(Cash(), cash);
    EXPECT_FALSE(Hud().RewardCoins);
    EXPECT_EQ(Store().myRewardIndex, 0);
    EXPECT_EQ(Unlocked(), Only(0));
}

TEST_F(RewardStoreTest, ShowingTheStoreReadsTheUnlockedButton) {
    // Written straight to the preferences to show that opening the panel reads them; the stored 4
    // counts from 1 and so opens the button at index 3.
    eng::PlayerPrefs::SetInt("RewardStoreButtonsUnlocked", 4);
    ASSERT_TRUE(Press("RewardStoreButton"));
    EXPECT_EQ(Unlocked(), Only(3));
    ASSERT_TRUE(Press("CloseRewardAdsStore"));
    EXPECT_FALSE(Shown("RewardAdsStore"));
    eng::PlayerPrefs::SetInt("RewardStoreButtonsUnlocked", 9);  // not a button: all locked
    ASSERT_TRUE(Press("RewardStoreButton"));
    EXPECT_EQ(Unlocked(), std::vector<bool>(5, false));
}

TEST_F(RewardStoreTest, ClosingTheStoreTurnsOnMarkersOfCarsNowAffordable) {
    Car* pricey = CarByIndex(5);
    // These two checks fix the starting point: 3000 is below the price of 4000, so the marker is
    // off and can only have been turned on by what follows.
    ASSERT_EQ(Cash(), 3000);
    ASSERT_FALSE(pricey->HUDElement->enabled());
    ASSERT_TRUE(Press("RewardStoreButton"));
    // The fifth reward pays 5 * 500 = 2500, which lifts the cash to 5500 and past the price of
    // 4000. The marker is checked only after the store is closed.
    Store().GiveRewardAfterAdSucceessful(5);
    ASSERT_TRUE(Press("CloseRewardAdsStore"));
    EXPECT_TRUE(pricey->HUDElement->enabled());
}

/*
 * Exercises the car rules by loading the "GamePlay" scene, stepping it in fixed frames, pressing
 * buttons and keys, and then reading cash, stored flags, panels and markers. A test first writes
 * its wallet, ownership flags, price overrides or edited templates, and starts the scene
 * afterwards, because the cars are built from those values in the first frames. The preference
 * store is the state that links runs: it outlives the session, so a new session on the same store
 * behaves like the next start of the game. Free helpers read car templates straight from the data
 * directory, which lets a test learn a car's name before a car exists. One test does without a
 * session and attaches its own store to the preferences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TestFrame.h"
#include "app/session/GameSession.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "game/CarMarkers.h"
#include "game/GamePlayHUD.h"
#include "game/SaveSystem.h"
#include "game/packages/HudNavigationElement.h"
#include "game/packages/HudNavigationSystem.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DocumentLoader.h"
#include "platform/scene/ResourceLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using eng::GameObject;
using nlohmann::json;

namespace {

// The doubled single quotes belong to the expected text. It is compared character by character
// with the label, so tidying the punctuation here would break the walking test.
const char* const kPrompt = "Press ''Car Enter'' Button to Get In";

// Converts a zero-based car index to the one-based template name. The "0" is a fixed prefix and
// not padding: index 0 gives "Cars/Car 01", index 9 gives "Cars/Car 010" and index 31 gives
// "Cars/Car 032".
std::string TemplatePath(int index) {
    return "Cars/Car 0" + std::to_string(index + 1);
}

// Parses the file in the data directory and not the session's resources, so it works before a
// scene is loaded and does not see replacements made with PutResource. The result is a separate
// document that a test may edit and hand back.
json ReadTemplate(int index) {
    return eng::DocumentLoader::Parse(eng::ResourceLibrary::DataDir() + "/resources/" +
                                      TemplatePath(index) + ".json");
}

// Returns a reference into the given document, so assigning through it edits that document, which
// must outlive the reference. Only the components of the first object are searched.
json& CarComponent(json& doc) {
    for (auto& c : doc["objects"][0]["components"]) {
        if (c["type"] == "Car")
            return c;
    }
    // There is no valid reference to return here, so a template without the component ends the
    // test with an exception.
    throw std::runtime_error("template without a Car");
}

// The stored flags are keyed by car name, so tests need the name before the scene has built the
// car. The name is copied out of the local document before that goes out of scope.
std::string TemplateCarName(int index) {
    json doc = ReadTemplate(index);
    return CarComponent(doc)["carName"].get<std::string>();
}

// Compares whole shapes, so a body whose centre is outside a zone but whose side reaches into it
// still counts as inside. Solid colliders and disabled triggers are passed over.
bool InsideAnyTrigger(eng::World& world, const eng::Collider& body) {
    for (const eng::Collider* c : world.FindObjectsOfType<eng::Collider>()) {
        if (c->isTrigger && c->enabled() && c->Overlaps(body))
            return true;
    }
    return false;
}

// The gameplay scene on a fresh in-memory store; cash, flags, price overrides and template
// replacements are set before the scene starts.
class CarsTest : public ::testing::Test {
protected:
    // The log is cleared so that later searches in it find only lines of this test. The session is
    // created without loading a scene, which leaves the test free to fill the store, the overrides
    // and the resources first.
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Log::ClearLines();
        session = std::make_unique<GameSession>(store, eng::Services{});
    }
    // The session goes while the store it was built on still exists, and the echo switched off in
    // SetUp is turned on again for whatever test runs next.
    void TearDown() override {
        session.reset();
        eng::Log::SetEcho(true);
    }

    // Call this after the store, price overrides and template replacements are in place, since the
    // cars are built from them during these frames.
    void StartGamePlay() {
        session->LoadFirstScene("GamePlay");
        Frames(3);  // the manager builds the cars, then the cars start
    }
    // Plays the game being closed and started again: the old session is destroyed before the new
    // one is made, and only what is in the store carries over. Car pointers and references taken
    // earlier are invalid afterwards and must be looked up again.
    void Restart() {
        session.reset();
        session = std::make_unique<GameSession>(store, eng::Services{});
        StartGamePlay();
    }

    eng::World& world() { return session->world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            session->Step(kFrame);
    }
    // Adding a half before the cast rounds to the nearest frame, so a product that lands just
    // under a whole number loses no frame. For example, 0.8 s is 48 frames and 0.3 s is 18.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Gives null when no car carries the index, which is what a car stored as sold looks like
    // after the start. The search goes by carIndex because the position in the found list is not
    // relied on.
    Car* CarWithIndex(int index) {
        for (Car* c : world().FindObjectsOfType<Car>(true)) {
            if (c->carIndex == index)
                return c;
        }
        return nullptr;
    }
    // This accessor and the ones after it dereference their result without a check, so they may be
    // used only once the gameplay scene has been started.
    GamePlayHUD& hud() { return *world().FindObjectOfType<GamePlayHUD>(true); }
    VehicleEnterExitManager& manager() {
        return *world().FindObjectOfType<VehicleEnterExitManager>(true);
    }
    CarManager& carManager() { return *world().FindObjectOfType<CarManager>(true); }
    GameObject& player() { return *world().FindAllByName("PlayerCharacter").front(); }
    // Visibility is judged by whether Find returns the object, so a panel that exists but is
    // switched off counts as not shown.
    bool Shown(const std::string& name) { return world().Find(name) != nullptr; }
    // The chain stops at the first failure, so false may mean that the object was not found, that
    // it has no button, or that the button refused the press. Asserting on the result therefore
    // also checks that the player could reach the button.
    bool Press(const std::string& name) {
        GameObject* o = world().Find(name);
        return o && o->GetComponent<eng::Button>() && o->GetComponent<eng::Button>()->Press();
    }
    // Puts the walking character beside a vehicle (2.5 m to its left) and lets a frame run.
    void WalkTo(GameObject& vehicle) {
        // The offset is turned with the vehicle, so the character ends up on its left whichever
        // way it is parked; at rotation 0 that is simply 2.5 less in x. The frame afterwards lets
        // the scene notice the new position before a button is pressed.
        player().SetPosition(vehicle.position() + eng::Rotate({-2.5f, 0.0f}, vehicle.rotation()));
        Frames(1);
    }
    // A car with no marker element gives the same answer as one whose marker is switched off.
    bool MarkerOn(Car& car) { return car.HUDElement && car.HUDElement->enabled(); }

    // Declared before the session so that it is destroyed after it. Restart relies on it as well,
    // as the new session continues with the values kept here.
    eng::MemoryPreferenceStore store;
    std::unique_ptr<GameSession> session;
};

}  // namespace

// --- Stored state --------------------------------------------------------------------

TEST(CarsSaveSystem, OnlyTheValueOneCountsAndNamesAreUsedVerbatim) {
    eng::MemoryPreferenceStore store;
    // No session exists in this test, so the store has to be attached by hand. It is a local
    // object, which is why the test detaches it again before returning.
    eng::PlayerPrefs::SetStore(&store);
    struct Case {
        int stored;
        bool counts;
    };
    // The values 2 and -1 are what tell a comparison with exactly 1 from a mere non-zero check; 1
    // and 0 alone would pass under either.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        store.SetInt("CarPurchased_Pony", c.stored);
        store.SetInt("CarSold_Pony", c.stored);
        EXPECT_EQ(SaveSystem::GetCarPurchaseStatus("Pony"), c.counts) << c.stored;
        EXPECT_EQ(SaveSystem::GetCarSoldStatus("Pony"), c.counts) << c.stored;
    }

    // The inner spaces, the underscore and the trailing space are all deliberate: each must reach
    // the key unchanged.
    const std::string name = "Old Pony_2 GT ";
    SaveSystem::SetCarPurchaseStatus(name, true);
    SaveSystem::SetCarSoldStatus(name, true);
    // The fallback of -1 separates a missing key from a stored 0, so the later check for 0 proves
    // that clearing the flag writes a value and does not remove the key.
    EXPECT_EQ(store.GetInt("CarPurchased_Old Pony_2 GT ", -1), 1);
    EXPECT_EQ(store.GetInt("CarSold_Old Pony_2 GT ", -1), 1);
    SaveSystem::SetCarPurchaseStatus(name, false);
    EXPECT_EQ(store.GetInt("CarPurchased_Old Pony_2 GT ", -1), 0);
    EXPECT_FALSE(SaveSystem::GetCarPurchaseStatus("Old Pony_2 GT"));  // no trimming
    // Nothing has written a wallet value to this store, so 3000 is the amount a new player starts
    // with. Other tests count on it when they buy without setting cash.
    EXPECT_EQ(SaveSystem::GetPlayerCash(), 3000);
    eng::PlayerPrefs::SetStore(nullptr);
}

// --- Catalogue and spawning ------------------------------------------------------------

TEST_F(CarsTest, TheTownHolds32DistinctCarsInLoadOrder) {
    StartGamePlay();
    std::vector<Car*> cars = world().FindObjectsOfType<Car>(true);
    ASSERT_EQ(cars.size(), 32u);
    // Sets drop duplicates, so 32 entries from 32 cars prove that names and indexes are distinct.
    // With a lowest index of 0 and a highest of 31, the indexes must then be exactly 0 to 31.
    std::set<std::string> names;
    std::set<int> indexes;
    int affordableWithBonus = 0;
    for (Car* car : cars) {
        GameObject& root = car->gameObject();
        EXPECT_EQ(root.name(), "Car 0" + std::to_string(car->carIndex + 1));
        EXPECT_FALSE(car->carName.empty());
        names.insert(car->carName);
        indexes.insert(car->carIndex);
        EXPECT_GE(car->topSpeed, 120.0f);
        EXPECT_LE(car->topSpeed, 420.0f);
        EXPECT_EQ(car->resaleValue, car->priceInCash + 2500);
        // The limit is inclusive: a price of 4000 is counted and 4001 is not.
        affordableWithBonus += car->priceInCash <= 4000 ? 1 : 0;
        // Every vehicle part the other screens rely on.
        EXPECT_NE(root.GetComponent<VehicleController>(), nullptr);
        ASSERT_TRUE(car->HUDElement) << car->carName;
        ASSERT_TRUE(car->CarOwnerHolder) << car->carName;
        EXPECT_TRUE(car->CarOwnerHolder->activeInHierarchy());
        GameObject* probe = root.FindChild("DriverProbe");
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->tag(), "PlayerVehicle");
        // The probe is present from the start but inactive until somebody drives the vehicle; the
        // boss vehicle test checks that it becomes active.
        EXPECT_FALSE(probe->activeSelf());
        // The for-sale spot is car i's and lies outside every zone.
        EXPECT_EQ(root.placement(), carManager().carSpawnPoint[car->carIndex]);
        EXPECT_FALSE(InsideAnyTrigger(world(), *probe->GetComponent<eng::Collider>()))
            << car->carName;
    }
    EXPECT_EQ(names.size(), 32u);
    EXPECT_EQ(*indexes.begin(), 0);
    EXPECT_EQ(*indexes.rbegin(), 31);
    EXPECT_EQ(indexes.size(), 32u);
    EXPECT_EQ(affordableWithBonus, 2);  // a new player can afford the two cheapest only

    ASSERT_EQ(carManager().PurchasedCarsSpawnPoints.size(), 32u);
    // Parking spots are tested as single points against the triggers, unlike the for-sale spots
    // above, where the whole probe shape has to stay clear.
    for (const eng::Placement& spot : carManager().PurchasedCarsSpawnPoints) {
        for (const eng::Collider* c : world().FindObjectsOfType<eng::Collider>())
            EXPECT_FALSE(c->isTrigger && c->Contains(spot.position)) << c->gameObject().name();
    }
    EXPECT_NE(world().Find("Environment"), nullptr);
    EXPECT_EQ(player().tag(), "Player");
    GameObject* boss = world().Find("BossCar");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->tag(), "Boss");
    EXPECT_NE(boss->FindChild("DriverProbe"), nullptr);
}

// Three cars are prepared before the start, one for each outcome: parked as owned, left out as
// sold, and standing for sale because its flag values do not count.
TEST_F(CarsTest, StoredOwnershipDecidesWhereEachCarStands) {
    // Car 01 gets a name with spaces and underscores; it is bought.
    json renamed = ReadTemplate(0);
    CarComponent(renamed)["carName"] = "Old Pony_2 GT";
    // Stored under the path of the original template, so the manager loads the edited document in
    // its place. This has to happen before the scene starts.
    world().resources().PutResource(TemplatePath(0), renamed);
    store.SetInt("CarPurchased_Old Pony_2 GT", 1);
    // Car 04 is bought and sold: sold wins.
    store.SetInt("CarPurchased_" + TemplateCarName(3), 1);
    store.SetInt("CarSold_" + TemplateCarName(3), 1);
    // Car 07 holds 2 in both flags: neither bought nor sold.
    const std::string seventh = TemplateCarName(6);
    store.SetInt("CarPurchased_" + seventh, 2);
    store.SetInt("CarSold_" + seventh, 2);
    StartGamePlay();

    // Just the sold car is missing, 31 of 32. The lookups after this, by index and by object name,
    // confirm that it is car 04 and that no empty object was left behind.
    EXPECT_EQ(world().FindObjectsOfType<Car>(true).size(), 31u);
    EXPECT_EQ(CarWithIndex(3), nullptr);
    EXPECT_TRUE(world().FindAllByName("Car 04").empty());

    Car* bought = CarWithIndex(0);
    ASSERT_NE(bought, nullptr);
    EXPECT_TRUE(bought->isPurchased);
    EXPECT_EQ(bought->gameObject().placement(), carManager().PurchasedCarsSpawnPoints[0]);
    // This key is the car name followed by a suffix, whereas the purchase and sold keys put a
    // prefix before the name.
    EXPECT_EQ(store.GetInt("Old Pony_2 GT_IsPurchasedAndParked"), 1);
    EXPECT_FALSE(bought->CarOwnerHolder->activeSelf());
    EXPECT_TRUE(MarkerOn(*bought));

    Car* neither = CarWithIndex(6);
    ASSERT_NE(neither, nullptr);
    EXPECT_FALSE(neither->isPurchased);
    EXPECT_EQ(neither->gameObject().placement(), carManager().carSpawnPoint[6]);
    // The key must be absent altogether; a stored 0 would also fail here.
    EXPECT_FALSE(store.HasKey(seventh + "_IsPurchasedAndParked"));
    EXPECT_TRUE(neither->CarOwnerHolder->activeSelf());
}

// A resale value of 1 in the template must be ignored, and the override must be applied before the
// resale value is worked out: 7777 + 2500 gives 10277, whatever price the template holds.
TEST_F(CarsTest, ResaleValueIsAlwaysPricePlus2500) {
    json doc = ReadTemplate(1);
    CarComponent(doc)["resaleValue"] = 1;
    world().resources().PutResource(TemplatePath(1), doc);
    CarManager::PriceOverrides()[1] = 7777;
    StartGamePlay();
    Car* car = CarWithIndex(1);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->priceInCash, 7777);
    EXPECT_EQ(car->resaleValue, 7777 + 2500);
}

// Buying changes ownership at once but not the place. Parking, and the key that records it, come
// with the next start, when the stored purchase flag is read.
TEST_F(CarsTest, ABoughtCarStaysWhereItIsUntilTheNextStartParksIt) {
    StartGamePlay();
    Car* car = CarWithIndex(0);
    ASSERT_NE(car, nullptr);
    // A copy is needed because the car itself is destroyed by the restart, and its name is still
    // used for the store key after it.
    const std::string name = car->carName;
    hud().ShowCarDetailPanel(car);
    car->BuyCar();
    ASSERT_TRUE(car->isPurchased);
    Frames(5);
    EXPECT_EQ(car->gameObject().placement(), carManager().carSpawnPoint[0]);
    EXPECT_FALSE(store.HasKey(name + "_IsPurchasedAndParked"));

    Restart();
    car = CarWithIndex(0);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->isPurchased);
    EXPECT_EQ(car->gameObject().placement(), carManager().PurchasedCarsSpawnPoints[0]);
    EXPECT_EQ(store.GetInt(name + "_IsPurchasedAndParked"), 1);
}

// --- Direct sale and events ------------------------------------------------------------

TEST_F(CarsTest, SellCarPaysThreeQuartersRoundedHalfToEvenOnlyForBoughtCars) {
    struct Case {
        int price;
        int paid;
    };
    // Each pair is a price and three quarters of it. 1002 gives 751.5 and 1006 gives 754.5; both
    // are halves and go to the even neighbour, 752 and 754. 1001 gives 750.75 and 999 gives
    // 749.25, which round to the nearest, 751 and 749. Rounding halves up would fail on 1006, and
    // cutting off the fraction would fail on 1002.
    const std::vector<Case> cases{{1002, 752}, {1006, 754}, {1001, 751}, {999, 749}, {1000, 750}};
    for (size_t i = 0; i < cases.size(); ++i) {
        CarManager::PriceOverrides()[static_cast<int>(i)] = cases[i].price;
        store.SetInt("CarPurchased_" + TemplateCarName(static_cast<int>(i)), 1);
    }
    StartGamePlay();
    std::vector<std::string> sold;
    // The handler writes to a local vector, and the id returned here is what the unsubscribe call
    // further down needs.
    const int id = Car::SubscribeOnCarSold([&](Car& c) { sold.push_back(c.carName); });

    for (size_t i = 0; i < cases.size(); ++i) {
        Car* car = CarWithIndex(static_cast<int>(i));
        ASSERT_NE(car, nullptr);
        // The cars are sold one after another into the same wallet, so the payment is measured as
        // a difference and not as a total.
        const int before = SaveSystem::GetPlayerCash();
        car->SellCar();
        EXPECT_EQ(SaveSystem::GetPlayerCash() - before, cases[i].paid) << cases[i].price;
        EXPECT_FALSE(car->isPurchased);
        EXPECT_EQ(store.GetInt("CarPurchased_" + car->carName, -1), 0);
        // A direct sale clears the purchase flag and leaves the sold key unwritten. The office
        // sale does the reverse: it sets the sold flag and keeps the purchase flag.
        EXPECT_FALSE(store.HasKey("CarSold_" + car->carName));
        ASSERT_EQ(sold.size(), i + 1);
        EXPECT_EQ(sold.back(), car->carName);

        // Selling again (no longer bought) changes nothing and raises nothing.
        const int after = SaveSystem::GetPlayerCash();
        car->SellCar();
        EXPECT_EQ(SaveSystem::GetPlayerCash(), after);
        EXPECT_EQ(sold.size(), i + 1);
    }

    Car::UnsubscribeOnCarSold(id);
    Car* unbought = CarWithIndex(10);
    ASSERT_NE(unbought, nullptr);
    // The field is set by hand, without the stored flag, because SellCar ignores a car that is not
    // marked as bought and the unchanged count would then prove nothing about the unsubscribed
    // handler.
    unbought->isPurchased = true;
    unbought->SellCar();
    EXPECT_EQ(sold.size(), cases.size());  // unsubscribed
}

// --- Marker rules --------------------------------------------------------------------

TEST_F(CarsTest, MarkerRulesTreatExactCashAsAffordableAndMayLeaveUnaffordableCarsAlone) {
    // Three cars cover the cases the rules tell apart: a price equal to the cash, a price one
    // above it, and an owned car whose price should no longer matter.
    store.SetInt("MyWallet", 5000);
    CarManager::PriceOverrides()[0] = 5000;   // exactly the cash
    CarManager::PriceOverrides()[1] = 5001;   // one more
    CarManager::PriceOverrides()[2] = 90000;  // bought, far beyond the cash
    store.SetInt("CarPurchased_" + TemplateCarName(2), 1);
    StartGamePlay();
    Car& exact = *CarWithIndex(0);
    Car& dear = *CarWithIndex(1);
    Car& bought = *CarWithIndex(2);
    // The start rule.
    EXPECT_TRUE(MarkerOn(exact));
    EXPECT_FALSE(MarkerOn(dear));
    EXPECT_TRUE(MarkerOn(bought));

    struct Case {
        const char* rule;
        std::function<void(eng::World&)> apply;
        bool bought;
        bool affordable;
        std::optional<bool> unaffordable;  // nullopt: left as it was
    };
    // In these rows the affordable car ends with its marker on under all four rules. The driving
    // and kept rules switch bought cars off, and the last two rules do not touch cars that cost
    // too much.
    const std::vector<Case> cases{
        {"on foot", CarMarkers::ApplyOnFootRule, true, true, false},
        {"driving", CarMarkers::ApplyDrivingRule, false, true, false},
        {"affordable on", CarMarkers::ApplyAffordableOnRule, true, true, std::nullopt},
        {"kept", CarMarkers::ApplyKeptRule, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        // Both starting states are needed. From one state alone, a marker that was left untouched
        // could not be told from one that was set to the value it already had.
        for (bool before : {true, false}) {
            for (Car* car : {&exact, &dear, &bought})
                car->HUDElement->SetEnabled(before);
            c.apply(world());
            EXPECT_EQ(MarkerOn(bought), c.bought) << c.rule;
            EXPECT_EQ(MarkerOn(exact), c.affordable) << c.rule;
            // A row without an expected value falls back to the state set before the rule ran,
            // which is how "left as it was" is checked.
            EXPECT_EQ(MarkerOn(dear), c.unaffordable.value_or(before)) << c.rule << before;
        }
    }
}

// --- Inspection and purchase --------------------------------------------------------------

TEST_F(CarsTest, WalkingUpToACarShowsTheEnterButtonWhichOpensItsPanel) {
    StartGamePlay();
    EXPECT_FALSE(Shown("CarEnterButton"));  // nothing within reach of the start
    Car& car = *CarWithIndex(0);
    WalkTo(car.gameObject());
    EXPECT_TRUE(Shown("CarEnterButton"));
    EXPECT_EQ(world().Find("VehicleInfo")->GetComponent<eng::Label>()->text, kPrompt);

    ASSERT_TRUE(Press("CarEnterButton"));
    EXPECT_TRUE(Shown("CarDetailPanel"));
    EXPECT_EQ(hud().CurrentCar.get(), &car);
    EXPECT_EQ(hud().Status->text, "Locked");
    EXPECT_TRUE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("DriveButton"));
    // For a car on sale the enter button leads to the panel only; getting in needs the drive
    // button, which stays hidden until the car is owned.
    EXPECT_FALSE(manager().IsDriving());

    // Walking away hides the button again.
    player().SetPosition(car.gameObject().position() + eng::Vec2{0.0f, 30.0f});
    Frames(1);
    EXPECT_FALSE(Shown("CarEnterButton"));
}

TEST_F(CarsTest, TheEKeyAndTheArrowKeysWork) {
    StartGamePlay();
    const eng::Vec2 start = player().position();
    world().input().Press(eng::Key::W);
    Seconds(1.0);
    world().input().Release(eng::Key::W);
    // One second at 6 m/s is 6 m, or 0.1 m a frame, so the tolerance of 0.2 allows for about two
    // frames of difference.
    EXPECT_NEAR(player().position().y - start.y, 6.0f, 0.2f);  // walkSpeed 6 m/s, up is north
    EXPECT_NEAR(player().position().x, start.x, 0.01f);

    Car& car = *CarWithIndex(0);
    WalkTo(car.gameObject());
    world().input().Press(eng::Key::E);
    Frames(1);
    world().input().Release(eng::Key::E);
    EXPECT_TRUE(Shown("CarDetailPanel"));
    EXPECT_EQ(hud().CurrentCar.get(), &car);
}

// 10000 less the discount of 300 is 9700, exactly the wallet. The purchase must therefore go
// through at equality and leave 0.
TEST_F(CarsTest, BuyingWithADiscountSpendsTheCashExactly) {
    store.SetInt("MyWallet", 9700);
    CarManager::PriceOverrides()[0] = 10000;
    StartGamePlay();
    Car& car = *CarWithIndex(0);
    std::vector<Car*> purchased;
    Car::SubscribeOnCarPurchased([&](Car& c) { purchased.push_back(&c); });
    WalkTo(car.gameObject());
    ASSERT_TRUE(Press("CarEnterButton"));
    hud().NegotiatedValue = 300;
    ASSERT_TRUE(Press("BuyButton"));

    EXPECT_EQ(SaveSystem::GetPlayerCash(), 0);
    EXPECT_EQ(hud().NegotiatedValue, 0);
    EXPECT_TRUE(car.isPurchased);
    EXPECT_EQ(store.GetInt("CarPurchased_" + car.carName), 1);
    EXPECT_EQ(purchased, std::vector<Car*>{&car});
    EXPECT_EQ(hud().Status->text, "Owned");
    // The discount is used up by the purchase, so the label shows the plain price again.
    EXPECT_EQ(hud().CashValue->text, "10000");
    EXPECT_TRUE(Shown("DriveButton"));
    EXPECT_FALSE(Shown("BuyButton"));
    EXPECT_TRUE(Shown("CarPurchasedPanel"));
    EXPECT_FALSE(eng::Log::Contains("Not enough cash to buy the car."));
    // The car stays where it stood; its seller still stands by it.
    EXPECT_EQ(car.gameObject().placement(), carManager().carSpawnPoint[0]);
    EXPECT_TRUE(car.CarOwnerHolder->activeSelf());

    // Buying it again does nothing.
    store.SetInt("MyWallet", 50000);
    // With 50000 in the wallet a lack of cash cannot be the reason for a refusal, so only the
    // ownership check can keep the amount unchanged.
    car.BuyCar();
    EXPECT_EQ(SaveSystem::GetPlayerCash(), 50000);
    EXPECT_EQ(purchased.size(), 1u);
}

// The wallet of 9699 is one less than the 9700 due. A refusal must leave the cash, the stored flag
// and the discount alone, so the player can come back with the same deal.
TEST_F(CarsTest, OneCashShortIsRefusedAndTheWarningHidesAfterTwoSecondsOfGameTime) {
    store.SetInt("MyWallet", 9699);
    CarManager::PriceOverrides()[0] = 10000;
    StartGamePlay();
    Car& car = *CarWithIndex(0);
    int purchases = 0;
    Car::SubscribeOnCarPurchased([&](Car&) { ++purchases; });
    WalkTo(car.gameObject());
    ASSERT_TRUE(Press("CarEnterButton"));
    hud().NegotiatedValue = 300;
    ASSERT_TRUE(Press("BuyButton"));

    EXPECT_TRUE(eng::Log::Contains("Not enough cash to buy the car."));
    EXPECT_EQ(SaveSystem::GetPlayerCash(), 9699);
    EXPECT_FALSE(car.isPurchased);
    EXPECT_FALSE(store.HasKey("CarPurchased_" + car.carName));
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(hud().NegotiatedValue, 300);
    EXPECT_TRUE(Shown("NotEnoughCoinsWarning"));
    EXPECT_FALSE(Shown("CarPurchasedPanel"));

    // A pause postpones the hiding: 5 s of real time at a time scale of 0.
    Seconds(1.0);
    world().SetTimeScale(0.0f);
    Seconds(5.0);
    EXPECT_TRUE(Shown("NotEnoughCoinsWarning"));
    world().SetTimeScale(1.0f);
    // Game time is now 1.0 + 0.8 = 1.8 s, as the paused seconds do not count, so the warning is
    // still up. The next 0.3 s bring it to 2.1 s, past the limit of 2.
    Seconds(0.8);
    EXPECT_TRUE(Shown("NotEnoughCoinsWarning"));
    Seconds(0.3);
    EXPECT_FALSE(Shown("NotEnoughCoinsWarning"));
}

// --- Driving and leaving -----------------------------------------------------------------

TEST_F(CarsTest, ABossVehicleIsEnteredAtOnceWithoutAPanel) {
    StartGamePlay();
    GameObject& boss = *world().Find("BossCar");
    WalkTo(boss);
    ASSERT_TRUE(Press("CarEnterButton"));

    EXPECT_FALSE(Shown("CarDetailPanel"));
    EXPECT_EQ(manager().CurrentVehicle(), boss.GetComponent<VehicleController>());
    EXPECT_FALSE(player().activeSelf());
    EXPECT_TRUE(boss.FindChild("DriverProbe")->activeSelf());
    EXPECT_TRUE(Shown("DrivingControls"));
    EXPECT_FALSE(Shown("OnFootControls"));
    EXPECT_FALSE(Shown("CarEnterButton"));
    // Marker tracking has to move to the vehicle and its camera along with the view, or the
    // distances and screen places would still be worked out from the hidden character.
    auto& nav = *world().FindObjectOfType<HudNavigationSystem>(true);
    EXPECT_EQ(nav.trackedPlayer.get(), &boss);
    EXPECT_EQ(nav.trackedCamera.get(), hud().VehicleCamera.get());
    EXPECT_TRUE(hud().VehicleCamera->enabled());
    EXPECT_FALSE(hud().CharacterCamera->enabled());
    // No car's seller is touched: every owner figure still stands.
    for (Car* car : world().FindObjectsOfType<Car>(true))
        EXPECT_TRUE(car->CarOwnerHolder->activeSelf());
}

// Neither cash nor price is set here, so the test depends on the template price of car 0 fitting
// into the 3000 a new player has.
TEST_F(CarsTest, BuyDriveAndLeaveABoughtCar) {
    StartGamePlay();
    Car& car = *CarWithIndex(0);
    auto& vehicle = *car.gameObject().GetComponent<VehicleController>();
    auto& nav = *world().FindObjectOfType<HudNavigationSystem>(true);
    WalkTo(car.gameObject());
    ASSERT_TRUE(Press("CarEnterButton"));
    ASSERT_TRUE(Press("BuyButton"));
    ASSERT_TRUE(Press("DriveButton"));

    EXPECT_FALSE(Shown("CarDetailPanel"));
    EXPECT_EQ(manager().CurrentVehicle(), &vehicle);
    EXPECT_FALSE(car.CarOwnerHolder->activeSelf());
    EXPECT_FALSE(MarkerOn(car));  // driving rule: bought cars off
    EXPECT_EQ(nav.trackedPlayer.get(), &car.gameObject());

    // Accelerate north to the car's own top speed, then steer right.
    const eng::Vec2 from = car.gameObject().position();
    world().input().Press(eng::Key::W);
    Seconds(4.0);
    // Four seconds are enough to reach the limit, and the speed must stop exactly at the topSpeed
    // of this car.
    EXPECT_FLOAT_EQ(vehicle.Speed(), car.topSpeed);
    EXPECT_GT(car.gameObject().position().y, from.y + 50.0f);
    EXPECT_NEAR(car.gameObject().position().x, from.x, 0.01f);
    world().input().Press(eng::Key::D);
    Seconds(0.5);
    world().input().ReleaseAll();
    // Steering right lowers the rotation angle, so a turn of more than 10 shows as a value below
    // the starting rotation less 10.
    EXPECT_LT(car.gameObject().rotation(), carManager().carSpawnPoint[0].rotation - 10.0f);
    // The hidden character and the vehicle camera ride along.
    EXPECT_EQ(player().position(), car.gameObject().position());
    EXPECT_EQ(hud().VehicleCamera->gameObject().position(), car.gameObject().position());

    // Too fast to leave: refused, yet markers and tracking switch to the on-foot state.
    ASSERT_GT(vehicle.Speed(), manager().exitSpeedLimit);
    ASSERT_TRUE(Press("CarExitButton"));
    EXPECT_TRUE(manager().IsDriving());
    EXPECT_FALSE(player().activeSelf());
    EXPECT_TRUE(MarkerOn(car));
    EXPECT_EQ(nav.trackedPlayer.get(), &player());
    EXPECT_EQ(nav.trackedCamera.get(), hud().CharacterCamera.get());

    // Slow enough: the character stands beside the car, on foot again.
    vehicle.SetSpeed(manager().exitSpeedLimit * 0.5f);
    ASSERT_TRUE(Press("CarExitButton"));
    EXPECT_FALSE(manager().IsDriving());
    EXPECT_TRUE(player().activeSelf());
    EXPECT_FALSE(vehicle.controlled);
    EXPECT_FALSE(car.gameObject().FindChild("DriverProbe")->activeSelf());
    const float apart = eng::Distance(player().position(), car.gameObject().position());
    // The lower bound keeps the character clear of the car, and the upper one keeps it close
    // enough to get back in without walking.
    EXPECT_GT(apart, 2.0f);
    EXPECT_LE(apart, manager().reachDistance);
    EXPECT_TRUE(Shown("OnFootControls"));
    EXPECT_FALSE(Shown("DrivingControls"));
    EXPECT_TRUE(hud().CharacterCamera->enabled());
    EXPECT_FALSE(hud().VehicleCamera->enabled());
    Frames(60);  // the car rolls to a stop; the character may get back in
    EXPECT_EQ(vehicle.Speed(), 0.0f);
    player().SetPosition(car.gameObject().position() + eng::Vec2{2.5f, 0.0f});
    Frames(1);
    EXPECT_TRUE(Shown("CarEnterButton"));
    ASSERT_TRUE(Press("CarEnterButton"));
    EXPECT_EQ(hud().Status->text, "Owned");
}

TEST_F(CarsTest, AnOfficeSaleTakesTheDriverOutAtAnySpeed) {
    StartGamePlay();
    GameObject& boss = *world().Find("BossCar");
    WalkTo(boss);
    ASSERT_TRUE(Press("CarEnterButton"));
    auto& vehicle = *boss.GetComponent<VehicleController>();
    vehicle.SetSpeed(120.0f);
    // Set by hand to stand for an office sale in progress. With the flag on, the exit button works
    // at this speed, where an ordinary exit above exitSpeedLimit is refused.
    hud().saleProcessInitiated = true;
    ASSERT_TRUE(Press("CarExitButton"));
    EXPECT_FALSE(manager().IsDriving());
    EXPECT_TRUE(player().activeSelf());
}

TEST_F(CarsTest, LeavingAVehicleAvoidsTriggerZones) {
    StartGamePlay();
    GameObject& boss = *world().Find("BossCar");
    WalkTo(boss);
    ASSERT_TRUE(Press("CarEnterButton"));
    // Park so that the spot on the driver's left lies in the first bus stop's zone.
    GameObject* zone = world().Find("BusStopZone0");
    ASSERT_NE(zone, nullptr);
    const eng::Vec2 centre = zone->GetComponent<eng::Collider>()->Centre();
    // At rotation 0 the driver's left is the negative x direction. Standing exitSideDistance to
    // the right of the zone's centre puts the usual exit spot right on that centre, so leaving
    // must pick another place.
    boss.SetPlacement({centre + eng::Vec2{manager().exitSideDistance, 0.0f}, 0.0f});
    ASSERT_TRUE(Press("CarExitButton"));
    ASSERT_TRUE(player().activeSelf());
    EXPECT_FALSE(InsideAnyTrigger(world(), *player().GetComponent<eng::Collider>()));
    EXPECT_LE(eng::Distance(player().position(), boss.position()), manager().reachDistance);
}

// --- Navigation markers ----------------------------------------------------------------

TEST_F(CarsTest, MarkersFollowTheTrackedCameraAndClampToTheScreenEdge) {
    store.SetInt("MyWallet", 1000000);  // every marker on
    StartGamePlay();
    Frames(1);
    auto& nav = *world().FindObjectOfType<HudNavigationSystem>(true);
    const eng::Vec2 screen = world().screenSize();
    const eng::Camera& camera = *nav.trackedCamera;
    int onScreen = 0, onEdge = 0;
    for (Car* car : world().FindObjectsOfType<Car>(true)) {
        HudNavigationElement& m = *car->HUDElement;
        if (!m.enabled())
            continue;
        const eng::Vec2 p = camera.WorldToScreen(car->gameObject().position(), screen);
        // The marker area is the screen shrunk by edgeMargin on all four sides. A car strictly
        // inside it has its marker drawn at its own place; otherwise the marker is held at the
        // border.
        const bool visible = p.x > nav.edgeMargin && p.x < screen.x - nav.edgeMargin &&
                             p.y > nav.edgeMargin && p.y < screen.y - nav.edgeMargin;
        EXPECT_EQ(m.onEdge, !visible) << car->carName;
        EXPECT_GE(m.screenPosition.x, nav.edgeMargin - 0.01f);
        EXPECT_LE(m.screenPosition.x, screen.x - nav.edgeMargin + 0.01f);
        EXPECT_GE(m.screenPosition.y, nav.edgeMargin - 0.01f);
        EXPECT_LE(m.screenPosition.y, screen.y - nav.edgeMargin + 0.01f);
        if (visible) {
            ++onScreen;
            EXPECT_NEAR(m.screenPosition.x, p.x, 0.01f);
            EXPECT_NEAR(m.screenPosition.y, p.y, 0.01f);
        } else {
            ++onEdge;
            // It points the way: same direction from the screen centre as the car.
            const eng::Vec2 d = p - screen * 0.5f, e = m.screenPosition - screen * 0.5f;
            EXPECT_NEAR(std::atan2(d.y, d.x), std::atan2(e.y, e.x), 1e-3f);
        }
        // Distance is measured from the tracked player, while the screen place comes from the
        // tracked camera.
        EXPECT_NEAR(m.distance,
                    eng::Distance(car->gameObject().position(), nav.trackedPlayer->position()),
                    0.01f);
    }
    // Both counts must be above zero, or one branch of the loop would have gone unchecked without
    // notice.
    EXPECT_GT(onScreen, 0);  // the two cheap cars by the start
    EXPECT_GT(onEdge, 0);

    // A marker switched off keeps its last place.
    HudNavigationElement& first = *CarWithIndex(0)->HUDElement;
    first.SetEnabled(false);
    const eng::Vec2 kept = first.screenPosition;
    // Moving the player far away shifts the view, so a marker that was still being updated would
    // change its place within these frames.
    player().SetPosition({100.0f, -100.0f});
    Frames(2);
    EXPECT_EQ(first.screenPosition, kept);
}

// --- The town's zones and the driven car ------------------------------------------------

TEST_F(CarsTest, TheOfficeReactsToADrivenCarButNotToTheCharacterOnFoot) {
    StartGamePlay();
    GameObject* office = world().Find("OfficeZone");
    ASSERT_NE(office, nullptr);
    const eng::Vec2 zone = office->GetComponent<eng::Collider>()->Centre();

    player().SetPosition(zone);
    Frames(2);
    // The panel name is spelled this way in the scene, and lookups go by exact name. A corrected
    // spelling here would find nothing and let this negative check pass for the wrong reason.
    EXPECT_FALSE(Shown("ConfrirmationPanel"));
    // The character leaves the zone first, so the panel seen later can only come from the driven
    // car arriving.
    player().SetPosition({0.0f, 30.0f});
    Frames(2);

    Car& car = *CarWithIndex(0);
    WalkTo(car.gameObject());
    ASSERT_TRUE(Press("CarEnterButton"));
    ASSERT_TRUE(Press("BuyButton"));
    ASSERT_TRUE(Press("CarPurchasedPanelClose"));
    ASSERT_TRUE(Press("DriveButton"));
    car.gameObject().SetPosition(zone);
    Frames(2);
    EXPECT_TRUE(Shown("ConfrirmationPanel"));
    EXPECT_EQ(hud().CurrentCar.get(), &car);
}

/*
 * Buys a car by pressing the game's own buttons, then rebuilds store and session on the same
 * SQLite file and compares the reloaded world and the stored keys. StartRun stands for a process
 * start: it drops the old session and store, opens the file, sets the price and steps until the
 * cars have started. The helpers look things up in the current session's world, so what they
 * return belongs to one run and must be fetched again after the next StartRun.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestFrame.h"
#include "app/session/GameSession.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "game/SaveSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/ui/Button.h"

namespace {

namespace fs = std::filesystem;

// A purchase on the real store file, then a new process on the same file: the game reads
// everything back from the file, nothing from the first run's memory.
class PurchasePersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and gives each
        // test a folder of its own.
        std::string pattern = (fs::path(testing::TempDir()) / "purchase-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        folder_ = pattern;
        path_ = (folder_ / "prefs.sqlite").string();
    }
    void TearDown() override {
        // The session was built on *store_, so it goes first, and both go before the folder
        // holding the database.
        session_.reset();
        store_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // A new process: the store opened from the file, the gameplay scene started.
    void StartRun(int carIndex, int price) {
        session_.reset();
        store_.reset();
        std::string message;
        store_ = eng::SqlitePreferenceStore::Open(path_, &message);
        ASSERT_NE(store_, nullptr) << message;
        ASSERT_EQ(message, "");
        // The overrides are statics: every run installs them afresh.
        CarManager::PriceOverrides()[carIndex] = price;
        session_ = std::make_unique<GameSession>(*store_, eng::Services{});
        session_->LoadFirstScene("GamePlay");
        Step(2);  // the cars are created in the first frame and start in the second
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            session_->Step(kFrame);
    }
    eng::World& W() { return session_->world(); }
    Car* CarByIndex(int index) {
        for (Car* c : W().FindObjectsOfType<Car>(true)) {
            if (c->carIndex == index)
                return c;
        }
        return nullptr;
    }
    // False if the object is missing, has no Button, or the button itself refuses the press.
    bool Press(const std::string& name) {
        eng::GameObject* o = W().Find(name);
        auto* button = o ? o->GetComponent<eng::Button>() : nullptr;
        return button && button->Press();
    }
    const CarManager& Cars() { return *W().FindObjectOfType<CarManager>(true); }

    fs::path folder_;
    std::string path_;
    // Declared before session_, so member destruction also takes the session down first.
    std::unique_ptr<eng::SqlitePreferenceStore> store_;
    std::unique_ptr<GameSession> session_;
};

TEST_F(PurchasePersistenceTest, ACarBoughtInOneRunIsParkedInTheNextOnTheSameFile) {
    constexpr int kBought = 2;
    constexpr int kOther = 3;
    StartRun(kBought, 3000);
    Car* car = CarByIndex(kBought);
    ASSERT_NE(car, nullptr);
    // Copied, because the first session is gone when the second run builds its keys from this
    // name.
    const std::string name = car->carName;
    W().Find("PlayerCharacter")->SetPosition(car->gameObject().position() + eng::Vec2{2.0f, 0.0f});
    Step(1);
    ASSERT_TRUE(Press("CarEnterButton"));
    ASSERT_TRUE(Press("BuyButton"));
    ASSERT_TRUE(car->isPurchased);
    EXPECT_EQ(car->gameObject().position(), Cars().carSpawnPoint[kBought].position)
        << "a bought car stays where it stands until the next start";

    StartRun(kBought, 3000);
    // The fallback of 3000 differs from the expected 0, so a missing cash key fails here instead
    // of passing unnoticed.
    EXPECT_EQ(store_->GetInt(SaveSystem::PlayerCashKey, 3000), 0);
    EXPECT_EQ(store_->GetInt(SaveSystem::CarPurchaseStatusPrefix + name), 1);
    Car* again = CarByIndex(kBought);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isPurchased);
    const eng::Placement parking = Cars().PurchasedCarsSpawnPoints[kBought];
    EXPECT_EQ(again->gameObject().position(), parking.position);
    EXPECT_EQ(again->gameObject().rotation(), parking.rotation);
    EXPECT_EQ(store_->GetInt(name + "_IsPurchasedAndParked"), 1);

    // The counter-check: car 3 was not bought, so it stands at its spawn point and has no parked
    // key, not even one holding 0.
    Car* other = CarByIndex(kOther);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->isPurchased);
    EXPECT_EQ(other->gameObject().position(), Cars().carSpawnPoint[kOther].position);
    EXPECT_FALSE(store_->HasKey(other->carName + "_IsPurchasedAndParked"));
}

}  // namespace

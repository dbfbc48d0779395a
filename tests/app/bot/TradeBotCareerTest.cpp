/*
 * Plays the trade bot past the last car in town and checks that a second career starts from a
 * cleared save. The fixture's session runs on a store that notes the write group of each deletion,
 * so a test can tell one grouped clear from scattered ones. The scene is loaded and settled before
 * a bot is made; after the run the tests compare the bot's cycles with the world and the store.
 * The headless test takes the same path through the program's options and reads the printed text
 * instead.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot/TradeBot.h"
#include "app/headless/HeadlessRun.h"
#include "app/session/GameSession.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "game/SaveSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace {

// Remembers, for every key deleted, which write group it was deleted in (0: none).
class GroupRecordingStore : public eng::MemoryPreferenceStore {
public:
    // Just the outermost begin takes a new number, so a nested group counts as part of the one
    // around it: begin, begin, delete, commit, commit records group 1. The base class is not told
    // of the group, and deletions reach it at once.
    void BeginGroup() override {
        if (depth_++ == 0)
            ++groups_;
    }
    void CommitGroup() override { --depth_; }
    void AbandonGroup() override { --depth_; }
    void DeleteKey(const std::string& key) override {
        // A key deleted again later keeps the number of its latest deletion.
        deletedIn[key] = depth_ > 0 ? groups_ : 0;
        MemoryPreferenceStore::DeleteKey(key);
    }

    std::map<std::string, int> deletedIn;

private:
    int depth_ = 0;
    int groups_ = 0;
};

class TradeBotCareerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        session.LoadFirstScene("GamePlay");
        session.Settle();
    }
    void TearDown() override { eng::Log::SetEcho(true); }

    GroupRecordingStore store;
    GameSession session{store, eng::Services{}};
};

TEST_F(TradeBotCareerTest, ASoldOutTownStartsANewCareerClearedInOneGroupAndPlayOn) {
    TradeBot bot(session);
    std::vector<int> careers;
    bot.KeepPlayingNewCareers("GamePlay", [&](int career) { careers.push_back(career); });
    // With 32 cars in town this is 34 cycles: 1 to 32 empty the first career, 33 and 34 belong to
    // the second.
    const int cycles = CarManager::kCarCount + 2;
    ASSERT_EQ(bot.Run(cycles), TradeBot::Outcome::Done) << bot.message();
    ASSERT_EQ(bot.cycles().size(), static_cast<size_t>(cycles));
    EXPECT_EQ(careers, (std::vector<int>{2}));
    EXPECT_EQ(bot.careers(), 2);

    // The new career starts from the default cash with the whole town for sale again: the
    // same cars as the first career's first cycles, numbered on.
    const TradeBot::Cycle& first = bot.cycles()[0];
    // Cycle numbers count from 1 and the list from 0, so index 32 holds cycle 33, the first of the
    // new career.
    const TradeBot::Cycle& again = bot.cycles()[CarManager::kCarCount];
    EXPECT_EQ(again.number, CarManager::kCarCount + 1);
    EXPECT_EQ(again.cashBefore, SaveSystem::kDefaultCash);
    EXPECT_EQ(again.carIndex, first.carIndex);
    EXPECT_EQ(again.cashAfter, again.expectedCashAfter());
    EXPECT_EQ(bot.cycles().back().carIndex, bot.cycles()[1].carIndex);
    EXPECT_EQ(SaveSystem::GetPlayerCash(), bot.cycles().back().cashAfter);

    // Only the two cars of the new career are bought and sold; the rest stand for sale.
    for (const Car* car : session.world().FindObjectsOfType<Car>(true))
        EXPECT_FALSE(car->isPurchased) << car->carName;
    EXPECT_EQ(session.world().FindObjectsOfType<Car>(true).size(),
              static_cast<size_t>(CarManager::kCarCount - 2));
    for (const TradeBot::Cycle& c : bot.cycles()) {
        // The new career sells the first two cars once more, so their sold mark is back at 1 under
        // both careers' cycles. The other 30 cars must read 0, which shows that the clear reached
        // them.
        const bool ofNewCareer = c.number > CarManager::kCarCount || c.carIndex == first.carIndex ||
                                 c.carIndex == bot.cycles()[1].carIndex;
        EXPECT_EQ(store.GetInt(SaveSystem::CarSoldStatusPrefix + c.carName), ofNewCareer ? 1 : 0)
            << c.carName;
    }

    // Every key of the old career went in the same one write group.
    ASSERT_TRUE(store.deletedIn.count(SaveSystem::PlayerCashKey));
    const int group = store.deletedIn[SaveSystem::PlayerCashKey];
    EXPECT_GT(group, 0);
    for (const TradeBot::Cycle& c : bot.cycles()) {
        for (const std::string& key :
             {SaveSystem::CarPurchaseStatusPrefix + c.carName,
              SaveSystem::CarSoldStatusPrefix + c.carName, c.carName + "_IsPurchasedAndParked"}) {
            // The count comes before the lookup because operator[] would add a missing key with
            // group 0.
            ASSERT_TRUE(store.deletedIn.count(key)) << key;
            EXPECT_EQ(store.deletedIn[key], group) << key;
        }
    }
    // A key that was never deleted would read as 0 here and fail, since the group is above 0.
    EXPECT_EQ(store.deletedIn["RewardStoreButtonsUnlocked"], group);
}

// New careers are opt-in: unless KeepPlayingNewCareers is called, the run ends with the last car
// and no key is deleted.
TEST_F(TradeBotCareerTest, WithoutNewCareersASoldOutTownStillStopsTheRun) {
    TradeBot bot(session);
    EXPECT_EQ(bot.Run(CarManager::kCarCount + 1), TradeBot::Outcome::NoCarLeft);
    EXPECT_EQ(bot.careers(), 1);
    EXPECT_TRUE(store.deletedIn.empty());
}

TEST(HeadlessBotTest, PlaysOnBeyondASoldOutTown) {
    eng::Log::SetEcho(false);
    HeadlessOptions options;
    options.bot = CarManager::kCarCount + 1;
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadless(options, out, err), 0) << out.str() << err.str();
    eng::Log::SetEcho(true);
    const std::string text = out.str();
    // The text spans the line break on purpose: the first purchase of the new career must follow
    // the announcement directly, with its number running on from 32.
    EXPECT_NE(text.find("bot: the town is sold out; career 2 begins\ncycle 33: bought "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("bot: all 33 cycles held, cash "), std::string::npos) << text;
    EXPECT_NE(text.find(", over 2 careers\n"), std::string::npos) << text;
    EXPECT_EQ(err.str(), "");
}

}  // namespace

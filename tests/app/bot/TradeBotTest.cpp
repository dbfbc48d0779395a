/*
 * Checks the bot's trades against the real gameplay scene and an in-memory save, cycle by cycle.
 * The tests predict price, car and cash from the world before the run, let the bot play, then
 * compare its record with the store and with the cars still in the world. They also cover the ways
 * a run can end: done, out of money, out of cars, stuck in a step, or unable to start. The scene
 * has to be loaded and settled before a bot runs, and loaded again after each relaunch.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/bot/TradeBot.h"
#include "app/session/GameSession.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "game/SaveSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace {

// The bot on the real gameplay scene of a fresh in-memory store.
class TradeBotTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Log::ClearLines();
        StartGamePlay();
    }
    // The echo switch is shared by the whole process, so it is turned back on for the tests that
    // follow.
    void TearDown() override { eng::Log::SetEcho(true); }

    void StartGamePlay() {
        session.LoadFirstScene("GamePlay");
        TradeBot::SettleScene(session);
    }

    std::vector<const Car*> LiveCars() {
        std::vector<const Car*> cars;
        for (const Car* c : session.world().FindObjectsOfType<Car>(true))
            cars.push_back(c);
        return cars;
    }
    // Null means that no such car is in the world, which is how the tests recognise a sold car.
    const Car* CarWithIndex(int index) {
        for (const Car* c : LiveCars()) {
            if (c->carIndex == index)
                return c;
        }
        return nullptr;
    }

    eng::MemoryPreferenceStore store;
    GameSession session{store, eng::Services{}};
};

// The set sorts by price and then by car index, so walking it in step with the cycles predicts
// each purchase, ties included. It is filled before the run because sold cars leave the world.
TEST_F(TradeBotTest, TwelveCyclesPayResalePlusBonusLessTheDealAndSoldCarsStayGone) {
    // The asking prices as the town shows them before the bot starts.
    std::set<std::pair<int, int>> forSale;  // (price, car index)
    for (const Car* c : LiveCars())
        forSale.insert({c->priceInCash, c->carIndex});
    ASSERT_EQ(forSale.size(), 32u);

    TradeBot bot(session);
    std::vector<int> reported;
    ASSERT_EQ(bot.Run(12, [&](const TradeBot::Cycle& c) { reported.push_back(c.number); }),
              TradeBot::Outcome::Done)
        << bot.message();
    ASSERT_EQ(bot.cycles().size(), 12u);
    EXPECT_EQ(reported, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Carried from cycle to cycle, so a coin lost between two trades shows up in the next cycle's
    // cashBefore.
    int cash = SaveSystem::kDefaultCash;
    auto next = forSale.begin();
    for (const TradeBot::Cycle& c : bot.cycles()) {
        SCOPED_TRACE("cycle " + std::to_string(c.number) + ": " + c.carName);
        // Always the cheapest car left, at the lowest offer of the deal band.
        ASSERT_NE(next, forSale.end());
        EXPECT_EQ(c.price, next->first);
        EXPECT_EQ(c.carIndex, next->second);
        ++next;
        // The discount is a fifth of the price in whole coins: a car asking 1500 gives 300, so it
        // is bought for 1200.
        EXPECT_EQ(c.discount(), c.price / 5);
        EXPECT_EQ(c.resale, c.price + 2500);
        EXPECT_EQ(c.bonus, 500);
        EXPECT_EQ(c.cashBefore, cash);
        // For the 1500 car: resale 4000 plus bonus 500 less the 1200 paid adds 3300 to the cash.
        EXPECT_EQ(c.cashAfter, cash + (c.resale + 500) - (c.price - c.price / 5));
        cash = c.cashAfter;
        EXPECT_EQ(store.GetInt(SaveSystem::CarSoldStatusPrefix + c.carName), 1);
        EXPECT_EQ(store.GetInt(SaveSystem::CarPurchaseStatusPrefix + c.carName), 1);
        EXPECT_EQ(CarWithIndex(c.carIndex), nullptr);
    }
    EXPECT_EQ(SaveSystem::GetPlayerCash(), cash);
    // 32 cars less the 12 sold.
    EXPECT_EQ(LiveCars().size(), 20u);

    // A new process on the same store: the sold cars never come back, the rest are for sale.
    session.Relaunch();
    // The relaunch needs the scene loaded again before cars can be counted. The old bot is not run
    // any more; just its recorded cycles are read.
    StartGamePlay();
    EXPECT_EQ(SaveSystem::GetPlayerCash(), cash);
    EXPECT_EQ(LiveCars().size(), 20u);
    for (const TradeBot::Cycle& c : bot.cycles())
        EXPECT_EQ(CarWithIndex(c.carIndex), nullptr) << c.carName << " came back";
    for (const Car* c : LiveCars())
        EXPECT_FALSE(c->isPurchased) << c->carName;
}

// The two cases sit on either side of the limit. With 1199 the bot buys nothing and leaves the
// cash alone; with 1200 it spends everything, then receives 4000 + 500 and ends on 4500.
TEST_F(TradeBotTest, StopsCleanlyWhenTheCheapestDealIsMoreThanTheCash) {
    // The cheapest car asks 1500; its lowest deal is 1200.
    struct Case {
        int cash;
        TradeBot::Outcome outcome;
        size_t cycles;
        int cashAfter;
    };
    for (const Case& k : {Case{1199, TradeBot::Outcome::NothingAffordable, 0, 1199},
                          Case{1200, TradeBot::Outcome::Done, 1, 4500}}) {
        SCOPED_TRACE("cash " + std::to_string(k.cash));
        // The order matters: the store is emptied in place, since the session was built on this
        // very object, then the session relaunches, and the cash is written before the scene loads
        // so that the town opens with it.
        store = eng::MemoryPreferenceStore{};
        session.Relaunch();
        SaveSystem::SetPlayerCash(k.cash);
        StartGamePlay();
        TradeBot bot(session);
        EXPECT_EQ(bot.Run(1), k.outcome) << bot.message();
        EXPECT_EQ(bot.cycles().size(), k.cycles);
        EXPECT_EQ(SaveSystem::GetPlayerCash(), k.cashAfter);
    }
}

TEST_F(TradeBotTest, StopsWhenNoCarIsLeftForSale) {
    TradeBot bot(session);
    // One cycle more than there are cars: the 32 played stay on record although the run does not
    // end as Done.
    EXPECT_EQ(bot.Run(CarManager::kCarCount + 1), TradeBot::Outcome::NoCarLeft);
    EXPECT_EQ(bot.cycles().size(), static_cast<size_t>(CarManager::kCarCount));
    EXPECT_TRUE(LiveCars().empty());
}

TEST_F(TradeBotTest, ReportsTheStepWhereTheGameDidNotFollow) {
    // An office whose zone never notices the car: the question never comes.
    session.world().Find("OfficeZone")->SetActive(false);
    TradeBot bot(session);
    // Cycles are recorded when complete, so one that breaks halfway leaves the list empty and is
    // described by the message alone, which names the cycle, the car and the missing step.
    EXPECT_EQ(bot.Run(3), TradeBot::Outcome::Broken);
    EXPECT_TRUE(bot.cycles().empty());
    EXPECT_NE(bot.message().find("cycle 1 (Breeze Classic 2004)"), std::string::npos)
        << bot.message();
    EXPECT_NE(bot.message().find("no sell-or-keep question"), std::string::npos) << bot.message();
    EXPECT_EQ(store.GetInt(SaveSystem::CarSoldStatusPrefix + "Breeze Classic 2004"), 0);
}

TEST_F(TradeBotTest, CannotStartOutsideTheGameplayScene) {
    // Replaces the gameplay scene that SetUp loaded. The bot reports what it could not find
    // instead of playing a cycle.
    session.LoadFirstScene("MainMenu");
    TradeBot::SettleScene(session);
    TradeBot bot(session);
    EXPECT_EQ(bot.Run(1), TradeBot::Outcome::CannotStart);
    EXPECT_NE(bot.message().find("GamePlayHUD"), std::string::npos) << bot.message();
}

}  // namespace

// Without kept cycles the list stays empty, and played() and lastCycle() take over its role. The
// callback still receives each cycle, so the test makes its own copies to compare with.
TEST_F(TradeBotTest, ABotThatKeepsNoCyclesStillCountsThemAndKnowsTheLast) {
    TradeBot bot(session);
    bot.KeepCycles(false);
    std::vector<TradeBot::Cycle> reported;
    ASSERT_EQ(bot.Run(3, [&](const TradeBot::Cycle& c) { reported.push_back(c); }),
              TradeBot::Outcome::Done)
        << bot.message();
    EXPECT_TRUE(bot.cycles().empty());
    EXPECT_EQ(bot.played(), 3);
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(bot.lastCycle().number, 3);
    EXPECT_EQ(bot.lastCycle().carName, reported.back().carName);
    EXPECT_EQ(bot.lastCycle().cashAfter, SaveSystem::GetPlayerCash());
}

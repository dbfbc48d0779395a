#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AdControllerFixture.h"
#include "DealerProcess.h"
#include "FreshDir.h"
#include "app/bot/AdPlayer.h"
#include "app/bot/AdSwitches.h"
#include "app/bot/TradeBot.h"
#include "app/scenario/ScenarioAbort.h"
#include "platform/core/GameObject.h"
#include "platform/services/analytics/EventLog.h"
#include "platform/services/analytics/EventLogReader.h"

namespace {

using eng::adnet::AdFormat;

// --- The ad player on the real boot scenes ------------------------------------------------

class AdPlayerTest : public AdControllerFixture {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        Launch();
        RunUntil(8.0);  // the first load flow is done, the interstitial ready
        ASSERT_TRUE(ads().IsInterstitialAdAvailable());
    }
    void TearDown() override {
        AdControllerFixture::TearDown();
        eng::Log::SetEcho(true);
    }
    bool Shown(const char* name) { return world().Find(name) != nullptr; }
};

TEST_F(AdPlayerTest, ClosesAFullScreenAdAndLeavesTheGameFree) {
    AdPlayer player(*session);
    ads().interstitialAd()->Show();
    RunFor(0.1);
    ASSERT_TRUE(Shown("TestAd"));
    player.Settle(0.25f);
    EXPECT_FALSE(Shown("TestAd"));
    EXPECT_EQ(player.adsClosed(), 1);
    EXPECT_EQ(player.rewardedWatched(), 0);
    EXPECT_EQ(network().ShowCount(AdFormat::Interstitial), 1);
}

TEST_F(AdPlayerTest, WaitsOutARewardedCountDownBeforeClosing) {
    ads().RequestAndLoadRewardedAd();
    RunFor(1.5);
    ASSERT_TRUE(ads().IsRewardedAdAvailable());
    ads().rewardedAd()->Show();
    RunFor(0.1);
    ASSERT_TRUE(Shown("TestAdTimer"));
    const double shownAt = Now();
    AdPlayer player(*session);
    player.Settle(0.25f);
    EXPECT_FALSE(Shown("TestAd"));
    EXPECT_EQ(player.adsClosed(), 1);
    EXPECT_EQ(player.rewardedWatched(), 1);
    // The simulated network pays after 5 s; closing earlier would forfeit the reward.
    EXPECT_GE(Now() - shownAt, 5.0 - 0.1);
}

TEST_F(AdPlayerTest, APanelThatNeverGoesAwayFailsAfterTheTimeOut) {
    world().CreateObject("AdsCounterPanel");
    AdPlayer player(*session);
    const double start = Now();
    try {
        player.Settle(0.0f);
        FAIL() << "no time-out";
    } catch (const ScenarioAbort& e) {
        EXPECT_NE(std::string(e.what()).find("AdsCounterPanel is still on the screen"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_NEAR(Now() - start, AdPlayer::kTimeoutSeconds, 0.1);
}

TEST_F(AdPlayerTest, WithoutARewardedOfferNothingIsAccepted) {
    AdPlayer player(*session);
    const double start = Now();
    EXPECT_FALSE(player.AcceptRewardOffer(2.0f));
    EXPECT_NEAR(Now() - start, 2.0, 0.05);
    EXPECT_TRUE(
        Logged("bot: no rewarded offer within 2 s (RewardConfirmationPanel never showed); "
               "no reward is due"));
}

// --- The bot with every switch on -------------------------------------------------------

class TradeBotAdsTest : public AdControllerFixture {
protected:
    void SetUp() override { eng::Log::SetEcho(false); }
    void TearDown() override {
        AdControllerFixture::TearDown();
        eng::Log::SetEcho(true);
    }
};

TEST_F(TradeBotAdsTest, HundredsOfCyclesWithEveryAdMomentKeepTheWalletRight) {
    AdSwitches::TurnAllOn(outside().remote);
    Launch();
    TradeBot bot(*session);
    bot.PlayWithAds();
    std::vector<size_t> careerStarts;  // the cycle index each new career begins with
    bot.KeepPlayingNewCareers("GamePlay",
                              [&](int) { careerStarts.push_back(bot.cycles().size()); });
    const int cycles = 300;
    ASSERT_EQ(bot.Run(cycles), TradeBot::Outcome::Done) << bot.message();
    ASSERT_EQ(bot.cycles().size(), static_cast<size_t>(cycles));
    EXPECT_EQ(bot.careers(), static_cast<int>(careerStarts.size()) + 1);
    EXPECT_GE(bot.careers(), 9);

    for (size_t i = 0; i < bot.cycles().size(); ++i) {
        const TradeBot::Cycle& c = bot.cycles()[i];
        SCOPED_TRACE("cycle " + std::to_string(c.number) + ": " + c.carName);
        EXPECT_EQ(c.cashAfter - c.cashBefore, c.resale + c.bonus - c.offer - c.fares + c.reward);
        // A reward store visit pays 500 x the reward number, or nothing without a watched ad.
        if (c.reward != 0) {
            EXPECT_EQ(c.reward, 500 * c.rewardNumber);
        }
        EXPECT_EQ(c.rewardNumber != 0, c.number % 5 == 2);
        EXPECT_TRUE(c.fares == 0 || c.fares == TradeBot::kBusFare) << c.fares;
        // The bargain pays 500, or 800 once more after a watched rewarded ad.
        EXPECT_EQ(c.bargainedAgain, c.number % 7 == 3);
        if (c.bargainedAgain) {
            EXPECT_TRUE(c.bonus == 500 || c.bonus == 800) << c.bonus;
        } else {
            EXPECT_EQ(c.bonus, 500);
        }
        // Within a career each cycle starts on the cash the last one left.
        const bool careerBegins =
            std::find(careerStarts.begin(), careerStarts.end(), i) != careerStarts.end();
        if (i > 0 && !careerBegins) {
            EXPECT_EQ(c.cashBefore, bot.cycles()[i - 1].cashAfter);
        }
    }
    int bargainsAgain = 0, paid = 0;
    for (const TradeBot::Cycle& c : bot.cycles()) {
        bargainsAgain += c.bargainedAgain ? 1 : 0;
        paid += (c.reward != 0 ? 1 : 0) + (c.bonus == 800 ? 1 : 0);
    }
    EXPECT_EQ(bot.rewardAttempts(), cycles / 5 + bargainsAgain);
    // Each boot shows the first-open app-open ad, and most moments an interstitial after the
    // count-down (unless its reload is still in flight); the bot closed them all.
    ASSERT_NE(bot.adPlayer(), nullptr);
    EXPECT_GT(bot.adPlayer()->adsClosed(), cycles + bot.careers());
    // Rewarded ads watched are exactly the rewards paid: coins and raised bargains.
    EXPECT_EQ(bot.adPlayer()->rewardedWatched(), paid);
}

// --- The command line --------------------------------------------------------------------

std::map<std::string, int> EventCounts(const std::string& prefs) {
    std::map<std::string, int> counts;
    for (const auto& entry :
         eng::EventLogReader(eng::EventLog::FolderBeside(prefs), "firebase").ReadNew())
        ++counts[entry.event.name];
    return counts;
}

int CountStartingWith(const std::map<std::string, int>& counts, const std::string& prefix) {
    int n = 0;
    for (const auto& [name, count] : counts) {
        if (name.rfind(prefix, 0) == 0)
            n += count;
    }
    return n;
}

// Sixty cycles over two careers: every moment the bot plays sends its event.
TEST(TradeBotAdsCommandLineTest, EveryMomentTheBotPlaysSendsItsEvent) {
    const std::filesystem::path dir = FreshDir("bot_ads");
    const std::string prefs = (dir / "prefs.sqlite").string();
    const DealerOutcome run = RunDealer("--headless --bot 60 --bot-ads --prefs '" + prefs + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("bot: all 60 cycles held"), std::string::npos) << run.output;

    const std::map<std::string, int> events = EventCounts(prefs);
    auto count = [&events](const std::string& name) {
        const auto it = events.find(name);
        return it == events.end() ? 0 : it->second;
    };
    // Pause every third cycle; home at 10, 20 ... 60 and restart at 5, 15 ... 55, each paused.
    EXPECT_EQ(count("GamePlay_HomeButton_Clicked"), 6);
    EXPECT_EQ(count("GamePlay_RestartButton_Clicked"), 6);
    EXPECT_EQ(count("GamePlayPaused"), 20 + 6 + 6);
    EXPECT_EQ(count("GamePlayResumed"), 20);
    EXPECT_EQ(CountStartingWith(events, "GamePlay_Purchased_with_Cash_Car"), 60);
    EXPECT_EQ(CountStartingWith(events, "GamePlay_UserKept_Car"), 10);
    EXPECT_EQ(CountStartingWith(events, "GamePlay_UserSold_Car"), 60);
    EXPECT_EQ(count("GamePlay_TravelingTo_Market"), 15);
    // Two boots (the second career) and six returns from home reach the gameplay by play;
    // after each home the bot opens the exit question and goes back.
    EXPECT_EQ(count("PlayButtonClicked_New"), 2 + 6);
    EXPECT_EQ(count("ExitButtonClicked_New"), 6);
    std::filesystem::remove_all(dir);
}

TEST(TradeBotAdsCommandLineTest, BotAdsNeedsTheBotAndTheFirstScene) {
    EXPECT_EQ(RunDealer("--headless --bot-ads").status, 2);
    const DealerOutcome run = RunDealer("--headless --bot 3 --bot-ads --scene GamePlay");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("--bot-ads goes with --bot"), std::string::npos) << run.output;
}

}  // namespace

/*
 * Runs the real gameplay screen and coin store against the controller started in the logo scene,
 * which lives on after the scene change. A request marks one reward on the screen and puts its own
 * question on the confirmation panel; from there it is declined, which clears the mark, or
 * accepted, counted down and paid when the ad is closed. Results are read from the reward flags,
 * the store's index and the saved cash.
 */
#include <string>

#include "AdControllerFixture.h"
#include "game/GamePlayHUD.h"
#include "game/RewardStorePanel.h"
#include "game/SaveSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// The game's reward requests with the advertisement controller of the logo scene: the
// controller's question, the decline, and the reward of an earned show.
class RewardFlowGamePlayTest : public AdControllerFixture {
protected:
    void SetUp() override {
        Launch();
        // The controller gets its start-up time in its own scene before the gameplay scene
        // replaces it.
        RunUntil(8.0);
        world().LoadScene("GamePlay");
        RunFor(0.1);
        hud = world().FindObjectOfType<GamePlayHUD>();
        ASSERT_NE(hud, nullptr);
        store = world().FindObjectOfType<RewardStorePanel>(true);
        ASSERT_NE(store, nullptr);
    }
    bool Tap(const std::string& name) {
        eng::GameObject* o = world().Find(name);
        auto* b = o ? o->GetComponent<eng::Button>() : nullptr;
        return b && b->Press();
    }
    bool Visible(const std::string& name) {
        eng::GameObject* o = world().Find(name);
        return o && o->activeInHierarchy();
    }
    std::string Question() { return ads().RewardConfirmationText->text; }

    GamePlayHUD* hud = nullptr;
    RewardStorePanel* store = nullptr;
};

TEST_F(RewardFlowGamePlayTest, EachRequestAsksItsOwnQuestionAndMarksOneReward) {
    ASSERT_TRUE(Tap("RewardStoreButton"));
    for (int index = 1; index <= 5; ++index) {
        // The sum in the question grows by 500 per index, so index 3 asks about 1500 coins.
        store->ShowRewardAd(index);
        EXPECT_EQ(Question(), "Are You Sure You Want To Watch Reward Video AD ? \n To Get " +
                                  std::to_string(500 * index) + " Coins");
        EXPECT_EQ(store->myRewardIndex, index);
    }
    EXPECT_TRUE(Visible("RewardConfirmationPanel"));
    EXPECT_TRUE(hud->RewardCoins);
    hud->RewardBargain = true;
    // The loop left the coin flag set. The new request has to drop it, or one earned show could
    // pay for the wrong offer.
    hud->BargainOneMoreTime();
    EXPECT_EQ(Question(),
              "Are You Sure You Want To Watch Reward Video AD ? \n To Bargain One More Time");
    EXPECT_TRUE(hud->RewardBargain);
    EXPECT_FALSE(hud->RewardCoins);
    EXPECT_FALSE(hud->RewardNegotiate);
}

TEST_F(RewardFlowGamePlayTest, AnIndexOutsideTheLadderAsksForNothing) {
    // The index and the coin flag are recorded even though no question follows; the ladder ends at
    // 5.
    store->ShowRewardAd(6);
    EXPECT_FALSE(Visible("RewardConfirmationPanel"));
    EXPECT_EQ(store->myRewardIndex, 6);
    EXPECT_TRUE(hud->RewardCoins);
}

TEST_F(RewardFlowGamePlayTest, DecliningClearsTheFlagsAndEndsTheStoreRequest) {
    ASSERT_TRUE(Tap("RewardStoreButton"));
    ASSERT_TRUE(Tap("RewardButtons[0]"));
    ASSERT_TRUE(Tap("RewardConfirmationPanelClose"));
    EXPECT_FALSE(Visible("RewardConfirmationPanel"));
    EXPECT_FALSE(hud->RewardCoins);
    EXPECT_EQ(store->myRewardIndex, 0);
    hud->BargainOneMoreTime();
    ASSERT_TRUE(Tap("RewardConfirmationPanelClose"));
    EXPECT_FALSE(hud->RewardBargain);
    // A later earned show pays nothing: no reward is pending.
    const int cash = SaveSystem::GetPlayerCash();
    AdController::GaveReward();
    EXPECT_EQ(SaveSystem::GetPlayerCash(), cash);
}

TEST_F(RewardFlowGamePlayTest, AnEarnedShowPaysTheStoreOnce) {
    const int cash = SaveSystem::GetPlayerCash();
    ASSERT_TRUE(Tap("RewardStoreButton"));
    ASSERT_TRUE(Tap("RewardButtons[0]"));
    ASSERT_TRUE(Tap("ShowRewardedAdWithOrWithoutConfirmatation"));
    // Three seconds of count-down and the five needed to earn the reward, with 0.6 s to spare.
    RunFor(8.6);
    ASSERT_TRUE(Tap("TestAdClose"));
    RunFor(0.5);
    EXPECT_EQ(SaveSystem::GetPlayerCash(), cash + 500);
    EXPECT_FALSE(hud->RewardCoins);
    EXPECT_EQ(store->myRewardIndex, 0);
    // Time for a second payment to turn up, which would raise the cash by 1000 instead of 500.
    RunFor(2.0);
    EXPECT_EQ(SaveSystem::GetPlayerCash(), cash + 500);
}

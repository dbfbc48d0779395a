#include "GamePlayFixture.h"
#include "ads/reward/RewardReceiver.h"
#include "game/RewardStorePanel.h"
#include "platform/prefs/PlayerPrefs.h"

// The gameplay screen as the receiver of rewarded advertisements' outcomes, in a run without
// the advertisement controller (the reward requests then ask for nothing).
class GamePlayRewardsTest : public GamePlayFixture {
protected:
    RewardStorePanel& Store() { return *Obj("RewardAdsStore")->GetComponent<RewardStorePanel>(); }
};

TEST_F(GamePlayRewardsTest, TheScreenReceivesTheOutcomeWhileItIsEnabled) {
    EXPECT_EQ(RewardReceiver::Current(), &Hud());
    Hud().SetEnabled(false);
    EXPECT_EQ(RewardReceiver::Current(), nullptr);
    Hud().SetEnabled(true);
    EXPECT_EQ(RewardReceiver::Current(), &Hud());
    W().LoadScene("MainMenu");
    Step();
    EXPECT_EQ(RewardReceiver::Current(), nullptr) << "gone with its scene";
}

TEST_F(GamePlayRewardsTest, ACoinRequestIsPaidAtItsIndexOrEndedUnpaid) {
    const int cash = Cash();
    ASSERT_TRUE(Press("RewardStoreButton"));
    ASSERT_TRUE(Press("RewardButtons[0]"));  // no controller: the request is only marked
    ASSERT_TRUE(Hud().PendingReward().coins);
    EXPECT_EQ(Store().myRewardIndex, 1);
    RewardReceiver::Current()->EndCoinsRequest();
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(Store().myRewardIndex, 0);
    EXPECT_FALSE(Hud().PendingReward().coins);

    ASSERT_TRUE(Press("RewardButtons[0]"));
    ASSERT_TRUE(Press("CloseRewardAdsStore"));  // the store pays with its panel closed too
    RewardReceiver::Current()->GiveCoinsReward();
    EXPECT_EQ(Cash(), cash + 500);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(RewardStorePanel::UnlockedButtonKey), 2);
    EXPECT_FALSE(Hud().PendingReward().coins);
}

TEST_F(GamePlayRewardsTest, TheBargainAndNegotiationReactionsAndTheClearing) {
    Hud().BargainedValue = GamePlayHUD::kBargainBonus;
    Hud().RewardBargain = true;
    RewardReceiver::Current()->GiveBargainReward();
    EXPECT_EQ(Hud().BargainedValue, GamePlayHUD::kBargainBonusAfterAd);
    EXPECT_FALSE(Hud().RewardBargain);
    Hud().RewardNegotiate = true;
    RewardReceiver::Current()->GiveNegotiationReward();  // no offer of the game pays one
    EXPECT_TRUE(Hud().RewardNegotiate);
    Hud().RewardCoins = Hud().RewardBargain = true;
    RewardReceiver::Current()->ClearPendingReward();
    EXPECT_FALSE(Hud().RewardCoins || Hud().RewardNegotiate || Hud().RewardBargain);
}

TEST_F(GamePlayRewardsTest, WithoutTheControllerBargainOneMoreTimeMarksNothing) {
    Hud().BargainOneMoreTime();
    EXPECT_FALSE(Hud().RewardBargain);
}

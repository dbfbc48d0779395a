// Each player action that writes more than one key writes them as one group, in the order
// the game has always written them, committed before the action's handler returns.
#include <string>
#include <vector>

#include "GamePlayFixture.h"
#include "RecordingPreferenceStore.h"
#include "flow/MainMenu.h"
#include "game/RewardStorePanel.h"

namespace {

using Events = std::vector<std::string>;

// Runs the gameplay scene on a store that logs each write as key=value, with begin and commit
// around a group. Each test clears the log just before the action, so setup writes do not count,
// and then compares the entire list, which checks order and grouping and rules out extra writes.
class PlayerActionWritesTest : public GamePlayFixture {
protected:
    PlayerActionWritesTest() { prices = {{0, 8000}}; }

    // Must not be needed before construction is finished: a virtual call from the base constructor
    // would not reach this override, and the recorder would not exist yet.
    eng::PreferenceStore& SessionStore() override { return recorder; }
    Car& car() { return *CarByIndex(0); }
    std::string Key(const std::string& prefix) { return prefix + car().carName; }

    // Wraps the store inherited from the fixture, which as part of the base class is built before
    // the recorder and destroyed after it.
    RecordingPreferenceStore recorder{store};
};

TEST_F(PlayerActionWritesTest, APurchaseStoresPriceDiscountAndFlagAsOneGroup) {
    SetCash(9000);
    WalkUpAndInteract(car().gameObject());
    ASSERT_TRUE(Press("NegotiateButton"));
    Type("7000");  // within the band: a discount of 1000
    ASSERT_TRUE(Press("OfferPriceButton"));
    RunFor(1.0);
    ASSERT_TRUE(Press("AcceptButton"));
    recorder.events.clear();

    ASSERT_TRUE(Press("BuyButton"));
    // The full price goes first, 9000 - 8000 = 1000, and the agreed discount of 1000 is then paid
    // back, giving 2000. That is why the wallet is written twice.
    EXPECT_EQ(recorder.events, (Events{"begin", "MyWallet=1000", "MyWallet=2000",
                                       Key("CarPurchased_") + "=1", "commit"}));
    // Read from the wrapped store, to show that the recorded writes were also passed on.
    EXPECT_EQ(store.GetInt(SaveSystem::PlayerCashKey), 2000);
}

TEST_F(PlayerActionWritesTest, ARefusedPurchaseOpensNoGroup) {
    // One short of the price of 8000. The button can still be pressed, so the refusal comes from
    // its handler, which must decide before it opens a group; even an empty begin and commit would
    // fail the test.
    SetCash(7999);
    WalkUpAndInteract(car().gameObject());
    recorder.events.clear();
    ASSERT_TRUE(Press("BuyButton"));
    EXPECT_EQ(recorder.events, Events{});
    EXPECT_FALSE(car().isPurchased);
}

TEST_F(PlayerActionWritesTest, AnOfficeSaleStoresResaleBonusAndSoldFlagAsOneGroup) {
    BuyWithCash(car(), 8000);
    DriveOwned(car());
    ArriveAtOffice(car().gameObject());
    ASSERT_TRUE(Press("Yes_I_Want_to_Sell"));
    ASSERT_TRUE(Press("BargainButton"));
    ASSERT_TRUE(Press("BargainSuccessful"));
    recorder.events.clear();

    ASSERT_TRUE(Press("SellButton"));
    // The resale money is written first and the bonus won by bargaining second: 11000 - 10500 =
    // 500. The sold flag closes the group.
    EXPECT_EQ(recorder.events, (Events{"begin", "MyWallet=10500", "MyWallet=11000",
                                       Key("CarSold_") + "=1", "commit"}));

    // Driven back in before it is removed: nothing more is paid, so nothing is written.
    recorder.events.clear();
    // Called directly on the HUD to repeat the sale of the same car while it is still in the
    // scene.
    Hud().SellMyCurrentCar();
    EXPECT_EQ(recorder.events, Events{});
}

// Unlike the office sale, this one sets the purchased flag back to 0 and writes no sold flag.
TEST_F(PlayerActionWritesTest, TheDirectSaleStoresPaymentAndClearedFlagAsOneGroup) {
    BuyWithCash(car(), 8000);
    recorder.events.clear();
    car().SellCar();
    EXPECT_EQ(recorder.events,
              (Events{"begin", "MyWallet=6000", Key("CarPurchased_") + "=0", "commit"}));
}

TEST_F(PlayerActionWritesTest, ARewardStoresCoinsAndTheNextButtonAsOneGroup) {
    ASSERT_TRUE(Press("RewardStoreButton"));
    auto& panel = *Obj("RewardAdsStore")->GetComponent<RewardStorePanel>();
    // Set after the store is opened and before the log is cleared, so the reward starts from a
    // known amount: 100 + 2 * 500 = 1100, and button 3 is the next to open.
    SetCash(100);
    recorder.events.clear();

    panel.GiveRewardAfterAdSucceessful(2);
    EXPECT_EQ(recorder.events, (Events{"begin", "MyWallet=1100",
                                       RewardStorePanel::UnlockedButtonKey + "=3", "commit"}));

    recorder.events.clear();
    panel.GiveRewardAfterAdSucceessful(0);  // no reward: nothing to store
    EXPECT_EQ(recorder.events, Events{});
}

// The bonus is paid from the main menu, so this test builds its own session on that scene instead
// of using the gameplay fixture. The store, recorder and session are declared in the order they
// depend on each other and are destroyed in reverse.
TEST(FirstRunBonusWritesTest, StoresTheFlagThenTheCashAsOneGroupOnce) {
    eng::MemoryPreferenceStore store;
    RecordingPreferenceStore recorder{store};
    GameSession session(recorder, eng::Services{});
    session.LoadFirstScene("MainMenu");
    auto* menu = session.world().FindObjectOfType<MainMenu>(true);
    ASSERT_NE(menu, nullptr);
    // Drops whatever loading the scene may have written, leaving only the writes of the bonus.
    recorder.events.clear();

    menu->PayFirstRunBonus();
    EXPECT_EQ(recorder.events,
              (Events{"begin", "VeryFirstTimeCoins=1", "MyWallet=4000", "commit"}));
    EXPECT_EQ(SaveSystem::GetPlayerCash(), 4000);

    recorder.events.clear();
    menu->PayFirstRunBonus();  // paid once per install
    EXPECT_EQ(recorder.events, Events{});
    EXPECT_EQ(SaveSystem::GetPlayerCash(), 4000);
}

}  // namespace

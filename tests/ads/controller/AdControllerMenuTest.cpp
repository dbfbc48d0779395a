/*
 * Checks what the menu and gameplay scenes do when the ad controller is present, and what the menu
 * does when it is not: first-run cash, two buttons ruled by remote values, the internet check.
 * Tests boot through BootToMenu, or open the menu directly in a fresh session. The store outlives
 * a boot, so booting twice in one test acts as a later run of the same install.
 */
#include <string>

#include "AdControllerFixture.h"
#include "flow/MainMenu.h"
#include "game/SaveSystem.h"

namespace {

// The scenes' calls into the controller: the menu's start routine, the internet checks.
class AdControllerMenuTest : public AdControllerFixture {
protected:
    // Through the logo and the Splash (consent already given) into the menu.
    void BootToMenu() {
        store.SetInt("PrivacyStatus", 1);
        Launch();
        RunUntil(12.2);
        ASSERT_EQ(world().activeScene(), "MainMenu");
    }
    bool Shown(const std::string& name) { return world().Find(name) != nullptr; }
};

}  // namespace

TEST_F(AdControllerMenuTest, AFreshInstallPlaysWithFourThousandAndLaterMenusPayNothing) {
    BootToMenu();
    EXPECT_EQ(SaveSystem::GetPlayerCash(), 4000);
    EXPECT_EQ(store.GetInt(MainMenu::FirstRunBonusKey, 0), 1);
    world().LoadScene("MainMenu");
    RunFor(0.5);
    EXPECT_EQ(SaveSystem::GetPlayerCash(), 4000);
    // Unlike the scene reload above, this is a whole new launch, so the bonus key in the store has
    // to keep the cash at 4000.
    BootToMenu();
    EXPECT_EQ(SaveSystem::GetPlayerCash(), 4000);
}

TEST_F(AdControllerMenuTest, TheRateAndMoreGamesButtonsFollowTheirRemoteSwitches) {
    struct Case {
        bool rate, more;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", more games " << c.more);
        // Set before the boot, because the menu reads the values that the start-up fetch has
        // activated by then.
        outside().remote.entries = {{"New_ShowRateUSButton", c.rate ? "true" : "false"},
                                    {"New_ShowMoreGamesButton", c.more ? "true" : "false"}};
        BootToMenu();
        EXPECT_EQ(Shown("RateUsButton"), c.rate);
        EXPECT_EQ(Shown("MoreGameBtn"), c.more);
    }
}

TEST_F(AdControllerMenuTest, AMenuStartedWithoutTheControllerChangesNothing) {
    eng::Log::ClearLines();
    // Building the session by hand skips Launch and its first scenes, so no controller exists when
    // the menu starts.
    session = std::make_unique<GameSession>(store, *kit);
    outside().remote.Set("New_ShowRateUSButton", "false");
    session->LoadFirstScene("MainMenu");
    RunFor(0.5);
    EXPECT_EQ(AdController::instance, nullptr);
    EXPECT_FALSE(store.HasKey(MainMenu::FirstRunBonusKey));
    EXPECT_FALSE(store.HasKey("MyWallet"));
    EXPECT_TRUE(Shown("RateUsButton"));
    EXPECT_TRUE(Shown("MoreGameBtn"));
    EXPECT_FALSE(Logged("Internet Available")) << "no internet check";
}

TEST_F(AdControllerMenuTest, TheLogoMenuAndGameplayScenesCheckTheInternet) {
    BootToMenu();
    eng::Log::ClearLines();
    world().LoadScene("MainMenu");
    RunFor(0.1);
    EXPECT_TRUE(Logged("Internet Available"));
    // Cleared again so that the next match can come only from the GamePlay scene.
    eng::Log::ClearLines();
    world().LoadScene("GamePlay");
    RunFor(0.1);
    EXPECT_TRUE(Logged("Internet Available"));
}

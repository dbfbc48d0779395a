/*
 * Sends SDL key events through the input router into real scenes and checks which panel, field or
 * pause state reacts. Scenario text brings the game to a situation, then a press goes through the
 * router on the same world, and the tests look at what is shown, at the time scale and at the
 * keyboard focus. The recurring rule is that one Esc acts on one layer: the developer overlay
 * first, then the topmost panel, and the pause button when nothing is open. Most tests share one
 * runner, whose session carries on from one script to the next.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "SdlEvents.h"
#include "app/desktop/InputRouter.h"
#include "app/desktop/PanelKeys.h"
#include "app/overlay/DevOverlay.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

namespace {

// The desktop's keys on the real gameplay scene, the scene driven by a scenario.
class DesktopKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run("set-pref MyWallet int 50000\nload-scene GamePlay\nframes 2"), 0)
            << out.str() << err.str();
    }
    // Returns 0 when each step of the script succeeded. Later calls continue in the scene the
    // earlier ones left, so a test can mix scripts and key presses.
    int Run(const std::string& text) {
        return runner.Run(ScenarioScript::FromText(text), "test.scn", false);
    }
    eng::World& world() { return runner.session().world(); }
    // An object that exists but is switched off, itself or through a parent, counts as not shown.
    bool Shown(const std::string& name) {
        eng::GameObject* o = world().Find(name);
        return o && o->activeInHierarchy();
    }
    // The event is followed by one router update, as in a frame of the desktop loop, so the focus
    // is up to date when the test looks.
    void Press(SDL_Keycode key) {
        router.Handle(world(), Key(key));
        router.Update(world());
    }
    // Opens the car panel of car 2, the objective panel closed first.
    void OpenCarPanel() {
        ASSERT_EQ(Run("tap ObjectivePanelClose\nmove-to car:2\nframes 1\ntap CarEnterButton"), 0)
            << out.str() << err.str();
        ASSERT_TRUE(Shown("CarDetailPanel"));
    }

    eng::MemoryPreferenceStore store;
    std::ostringstream out, err;
    // Declared after the store and the streams because it is built on them, and so is destroyed
    // before them.
    ScenarioRunner runner{store, out, err};
    InputRouter router;
};

}  // namespace

TEST_F(DesktopKeysTest, EscapeClosesTheTopmostPanelFirstThenPausesAndResumes) {
    ASSERT_TRUE(Shown("ObjectivePanel"));
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("ObjectivePanel"));
    EXPECT_FALSE(Shown("PausePanel")) << "one key, one panel";

    // With the objective panel gone nothing is left to close, so this press pauses: time scale 0.
    // The next one closes the pause panel and brings it back to 1.
    Press(SDLK_ESCAPE);
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_FLOAT_EQ(world().timeScale(), 0.0f);
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FLOAT_EQ(world().timeScale(), 1.0f);
}

TEST_F(DesktopKeysTest, EscapeClosesTheDeveloperOverlayBeforeAnyPanel) {
    ASSERT_EQ(Run("overlay open"), 0) << out.str() << err.str();
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(DevOverlay::IsOpen(world()));
    EXPECT_TRUE(Shown("ObjectivePanel"));
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("ObjectivePanel"));
}

// The negotiation lies over the car panel, so it takes two presses to leave both. The second must
// not pause as well; an empty name from TopmostPanel means that no panel is left.
TEST_F(DesktopKeysTest, EscapeLeavesTheNegotiationThenTheCarPanel) {
    OpenCarPanel();
    ASSERT_EQ(Run("tap NegotiateButton"), 0) << out.str();
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("NegotiationPanel"));
    EXPECT_TRUE(Shown("CarDetailPanel"));
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("CarDetailPanel"));
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(PanelKeys::TopmostPanel(world()), "");
}

TEST_F(DesktopKeysTest, TheOfferFieldTakesTheKeyboardAndEnterSendsIt) {
    OpenCarPanel();
    ASSERT_EQ(Run("tap NegotiateButton"), 0) << out.str();
    // The router notices the newly shown field in its update, not in the tap, so this call has to
    // come before the focus is checked.
    router.Update(world());
    ASSERT_NE(router.focused(), nullptr);
    EXPECT_EQ(router.focused()->gameObject().name(), "OfferPriceInputField");

    // Letters are no amount, so sending them brings up the warning. This shows that Enter reached
    // the offer without a purchase going through.
    router.Handle(world(), Text("abc"));
    Press(SDLK_RETURN);
    EXPECT_EQ(router.focused(), nullptr);
    EXPECT_TRUE(Shown("NegotiationPriceExeededWarning"));
    EXPECT_EQ(world().Find("NegotiationPriceExeededWarning")->GetComponent<eng::Label>()->text,
              "Please Enter a Valid Offer Amount..");
    EXPECT_TRUE(Shown("NegotiationPanel")) << "Enter sends the offer and stays";
    EXPECT_EQ(Run("expect-on-screen NegotiationPriceExeededWarning"), 0) << out.str();

    // The field shown all along does not take the keyboard back by itself.
    router.Update(world());
    // Focus is taken when a field appears, not while it stays visible; otherwise Enter could not
    // give the keyboard back to the game.
    EXPECT_EQ(router.focused(), nullptr);
}

TEST_F(DesktopKeysTest, EscapeWhileTypingLeavesTheFieldAndThePanel) {
    OpenCarPanel();
    ASSERT_EQ(Run("tap NegotiateButton"), 0) << out.str();
    router.Update(world());
    ASSERT_NE(router.focused(), nullptr);
    // Unlike Enter, which keeps the panel, a single Esc both drops the focus and closes the
    // negotiation.
    Press(SDLK_ESCAPE);
    EXPECT_EQ(router.focused(), nullptr);
    EXPECT_FALSE(Shown("NegotiationPanel"));
}

TEST_F(DesktopKeysTest, EClosesTheCarPanelAndIsNotPassedOn) {
    OpenCarPanel();
    Press(SDLK_e);
    EXPECT_FALSE(Shown("CarDetailPanel"));
    // The router keeps a key that closed a panel to itself. Passed on, the same press would also
    // count as E held down in the game world.
    EXPECT_FALSE(world().input().GetKey(eng::Key::E)) << "the key was the panel's";
}

TEST_F(DesktopKeysTest, EscapeDoesNothingDuringATrip) {
    // Standing at a bus stop and choosing a destination starts the trip. One frame later its
    // loading panel is up, and Esc may neither close it nor pause.
    ASSERT_EQ(Run("tap ObjectivePanelClose\nmove-to busStops[3]\nframes 2\n"
                  "tap TravelDestinationButtons[0]\nframes 1"),
              0)
        << out.str() << err.str();
    ASSERT_TRUE(Shown("TravelingLoadingPanel"));
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FLOAT_EQ(world().timeScale(), 1.0f);
}

// Booted the way a player starts, with the advertisement controller's canvas above the
// game: Esc still reaches the game's panels and its pause button.
TEST(DesktopKeysBooted, EscapePausesTheTownBelowTheControllersCanvas) {
    // Builds its own runner instead of using the fixture, whose SetUp loads the gameplay scene
    // directly and so skips the boot.
    eng::MemoryPreferenceStore store;
    std::ostringstream out, err;
    ScenarioRunner runner{store, out, err};
    ASSERT_EQ(runner.Run(ScenarioScript::FromText(
                             "set-pref PrivacyStatus int 1\nboot\nwait 12.1\nframes 1\n"
                             "tap PlayButton\nwait 7.1\nexpect-scene GamePlay\nframes 2\n"
                             "tap ObjectivePanelClose"),
                         "boot.scn", false),
              0)
        << out.str() << err.str();
    eng::World& world = runner.session().world();
    InputRouter router;
    // Handling the event is enough here, without an update, because no text field is involved.
    router.Handle(world, Key(SDLK_ESCAPE));
    eng::GameObject* pause = world.Find("PausePanel");
    ASSERT_NE(pause, nullptr);
    EXPECT_FLOAT_EQ(world.timeScale(), 0.0f);
    router.Handle(world, Key(SDLK_ESCAPE));
    EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
}

TEST_F(DesktopKeysTest, EscapeDeclinesTheRewardQuestionAsNoThanks) {
    // PrivacyStatus is not set in this store, so the script has to tap AgreeButton before the
    // menu, a step the booted test above avoids by setting it to 1.
    ASSERT_EQ(Run("boot\nwait 7\ntap AgreeButton\nwait 5\ntap PlayButton\nwait 7\n"
                  "tap ObjectivePanelClose\ntap RewardStoreButton\ntap RewardButtons[0]\nframes 1"),
              0)
        << out.str() << err.str();
    ASSERT_TRUE(Shown("RewardConfirmationPanel"));
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("RewardConfirmationPanel"));
    EXPECT_TRUE(Shown("RewardAdsStore")) << "one key, one panel";
    // Declined: nothing paid, no count-down, and the store's button asks again.
    EXPECT_EQ(Run("wait 5\nexpect-hidden RewardAdsCounter\nexpect-pref MyWallet int 51000\n"
                  "expect-interactable RewardButtons[0]"),
              0)
        << out.str();
}

TEST_F(DesktopKeysTest, EscapeClosesAboutAndBringsTheMenuBack) {
    // The welcome tip, drawn above About, done with already.
    ASSERT_EQ(Run("set-pref WelcomeTipDone int 1\nload-scene MainMenu\nframes 2\n"
                  "toggle AboutToggle on\nframes 1"),
              0)
        << out.str() << err.str();
    ASSERT_TRUE(Shown("AboutPanel"));
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("AboutPanel"));
    EXPECT_TRUE(Shown("MenuButtons"));
    EXPECT_TRUE(Shown("ExitButton"));
}

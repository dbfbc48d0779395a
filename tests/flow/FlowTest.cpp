/*
 * Drives the boot, splash and menu scenes frame by frame and checks what is shown, stored, played
 * and opened. A test first starts a session, from the boot or directly in a named scene, then
 * steps the virtual clock and presses buttons by object name. Results are read from the world, the
 * preference store and the recorders for opened addresses and quits. Most deadlines are checked
 * shortly before and shortly after, so a delay that is too short fails as well as one that is too
 * long. The closing tests exercise the address filter and the opener without a session.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestFrame.h"
#include "app/session/GameSession.h"
#include "flow/MainMenu.h"
#include "flow/SoundController.h"
#include "flow/SplashLoading.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace {

// Runs the real boot and menu scenes on the virtual clock, with a silent audio device and
// recorders in place of the browser and of quitting.
class FlowTest : public ::testing::Test {
protected:
    // Lives in the fixture rather than in the session, so a test can fill it before a session
    // exists. That is how consent given in an earlier run is imitated.
    eng::MemoryPreferenceStore store;
    eng::SilentAudioDevice audio;
    std::vector<std::string> opened;
    int quits = 0;
    // Declared last so that it is destroyed first: it was handed the store, the address of the
    // audio device and callbacks that write to the members above.
    std::unique_ptr<GameSession> session;

    // Valid only between MakeSession and a reset of the session, because it dereferences the
    // pointer unchecked.
    eng::World& world() { return session->world(); }

    void MakeSession() {
        eng::Services services;
        services.audio = &audio;
        services.openUrl = [this](const std::string& url) { opened.push_back(url); };
        services.quit = [this] { ++quits; };
        session = std::make_unique<GameSession>(store, services);
        // Stands in for the gameplay scene, which has its own tests.
        world().resources().PutScene("GamePlay",
                                     nlohmann::json{{"objects", {{{"name", "GamePlayStandIn"}}}}});
    }
    void Boot() {
        MakeSession();
        session->Boot();
    }
    // Skips the scenes that would normally come first, so anything they leave behind, such as the
    // sound controller of the logo scene, is absent.
    void StartIn(const std::string& scene) {
        MakeSession();
        session->LoadFirstScene(scene);
    }
    // Steps frames until `seconds` of game time have passed since the scene's first frame.
    void RunUntil(double gameSeconds) {
        // The target is a point on the session's clock, which runs on across scene changes; a
        // target already reached steps no frame. The small tolerance keeps rounding in the summed
        // frame times from costing an extra frame.
        while (world().clock().time + 1e-9 < gameSeconds)
            session->Step(kFrame);
    }
    void Advance(double seconds) { RunUntil(world().clock().time + seconds); }
    // Find passes over inactive objects, so false means hidden or absent without telling which.
    bool Shown(const std::string& name) { return world().Find(name) != nullptr; }
    // A failed ASSERT leaves only this helper, and the calling test carries on with its next line.
    void Press(const std::string& button) {
        eng::GameObject* o = world().Find(button);
        ASSERT_NE(o, nullptr) << button << " is not shown";
        ASSERT_TRUE(o->GetComponent<eng::Button>()->Press()) << button;
    }
    int Clicks() { return audio.PlayCount("click"); }
};

}  // namespace

// The two looks fall at about 6.95 s and 7.05 s, on either side of the seven second mark.
TEST_F(FlowTest, TheLogoSceneLeavesForSplashAfterSevenSeconds) {
    Boot();
    EXPECT_EQ(world().activeScene(), "Logo");
    EXPECT_TRUE(Shown("LogoTitle"));
    RunUntil(6.95);
    EXPECT_EQ(world().activeScene(), "Logo");
    Advance(0.1);
    EXPECT_EQ(world().activeScene(), "Splash");
}

TEST_F(FlowTest, FirstRunAsksForConsentAndWaitsThenAgreeLoadsTheMenuFiveSecondsLater) {
    Boot();
    RunUntil(7.1);
    ASSERT_EQ(world().activeScene(), "Splash");
    session->Step(kFrame);
    EXPECT_TRUE(Shown("PrivacyPanel"));
    EXPECT_FALSE(Shown("LoadingPanel"));
    // Six times the five second loading wait, so a countdown that started without consent would
    // have ended by now.
    Advance(30.0);
    EXPECT_EQ(world().activeScene(), "Splash") << "no refuse button: the game waits";

    Press("AgreeButton");
    EXPECT_EQ(store.GetInt("PrivacyStatus", 0), 1);
    EXPECT_FALSE(Shown("PrivacyPanel"));
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_EQ(Clicks(), 1) << "through the controller kept from the logo scene";
    // The wait counts from the press, not from the start of the scene, so the limits below are
    // relative to this moment: still waiting at 4.9 s, done at about 5.1 s.
    const double agreedAt = world().clock().time;
    RunUntil(agreedAt + 4.9);
    EXPECT_EQ(world().activeScene(), "Splash");
    Advance(0.2);
    EXPECT_EQ(world().activeScene(), "MainMenu");
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_EQ(audio.PlayCount("music"), 1) << "one controller, one music start, for the run";
}

TEST_F(FlowTest, AnyStoredConsentOtherThanZeroSkipsThePanel) {
    // The values 2 and -1 tell a test for "not zero" apart from a test for exactly 1 or for a
    // positive number.
    for (int status : {1, 2, -1}) {
        SCOPED_TRACE(status);
        // Has to be stored before the scene starts, since the splash chooses its panel from it
        // within the first frame.
        store.SetInt("PrivacyStatus", status);
        StartIn("Splash");
        session->Step(kFrame);
        EXPECT_FALSE(Shown("PrivacyPanel"));
        EXPECT_TRUE(Shown("LoadingPanel"));
        // Plain clock times work here because each pass has a new session whose clock starts over.
        RunUntil(4.9);
        EXPECT_EQ(world().activeScene(), "Splash");
        RunUntil(5.1);
        EXPECT_EQ(world().activeScene(), "MainMenu");
        EXPECT_EQ(store.GetInt("PrivacyStatus", 0), status) << "only agreeing writes it";
        // Without this, the assignment in MakeSession would construct the next session while the
        // old one is still alive.
        session.reset();
    }
}

TEST_F(FlowTest, AgreeingTwiceLoadsTheMenuWhenTheFirstWaitEnds) {
    StartIn("Splash");
    session->Step(kFrame);
    auto* splash = world().FindObjectOfType<SplashLoading>();
    ASSERT_NE(splash, nullptr);
    const double first = world().clock().time;
    // Called on the component because the first call hides the panel with the button, so a second
    // press could not find it.
    splash->AgreeButton();
    Advance(2.0);
    // Starts a second wait that would end at first + 7. The menu must already be there at first +
    // 5.1, which shows that the earlier wait decides.
    splash->AgreeButton();
    RunUntil(first + 4.9);
    EXPECT_EQ(world().activeScene(), "Splash");
    RunUntil(first + 5.1);
    EXPECT_EQ(world().activeScene(), "MainMenu");
}

TEST_F(FlowTest, FullBootOnTheVirtualClockReachesTheMenuOnLaterRunsWithoutConsent) {
    store.SetInt("PrivacyStatus", 1);
    Boot();
    // Seven seconds of logo and five of loading, plus a margin for the frames spent changing
    // scenes.
    RunUntil(7.0 + 5.0 + 0.2);
    EXPECT_EQ(world().activeScene(), "MainMenu");
    // The menu was reached through the logo scene, whose controller has to survive both scene
    // changes.
    EXPECT_NE(SoundController::Instance, nullptr);
}

TEST_F(FlowTest, PlayShowsTheLoadingPanelAndEntersTheGameSevenSecondsLater) {
    StartIn("MainMenu");
    session->Step(kFrame);
    EXPECT_FALSE(Shown("LoadingPanel"));
    Press("PlayButton");
    EXPECT_TRUE(Shown("LoadingPanel"));
    const double pressed = world().clock().time;
    RunUntil(pressed + 6.9);
    EXPECT_EQ(world().activeScene(), "MainMenu");
    RunUntil(pressed + 7.1);
    EXPECT_EQ(world().activeScene(), "GamePlay");
    // Shows that the objects of the scene were created, not just that the active name changed.
    EXPECT_TRUE(Shown("GamePlayStandIn"));
}

TEST_F(FlowTest, TheExitPanelGoesBackOrQuits) {
    StartIn("MainMenu");
    session->Step(kFrame);
    EXPECT_FALSE(Shown("ExitPanel"));
    Press("ExitButton");
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_TRUE(Shown("ExitPanel"));
    Press("BackToMainMenuFromExit");
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("ExitPanel"));
    EXPECT_EQ(quits, 0);

    // Opening the panel a second time also shows that going back left the exit button usable.
    Press("ExitButton");
    Press("QuitThisGame");
    EXPECT_EQ(quits, 1);
}

TEST_F(FlowTest, QuitWithoutAnApplicationToQuitIsLogged) {
    // Bypasses MakeSession, which would supply a quit callback; the empty services have none.
    session = std::make_unique<GameSession>(store, eng::Services{});
    session->LoadFirstScene("MainMenu");
    session->Step(kFrame);
    eng::Log::ClearLines();
    // Called directly because the quit button sits behind the exit panel, which is not open here.
    world().FindObjectOfType<MainMenu>()->QuitThisGame();
    EXPECT_TRUE(eng::Log::Contains("Quit requested"));
}

TEST_F(FlowTest, TheWebButtonsOpenTheirHttpsAddresses) {
    StartIn("MainMenu");
    session->Step(kFrame);
    const MainMenu* menu = world().FindObjectOfType<MainMenu>();
    Press("RateUsButton");
    Press("MoreGameBtn");
    Press("PrivacyPolicyButton");
    // Compares order as well as content, and takes the expected addresses from the menu so that
    // the test does not repeat them. A mismatch ends the test before the filter check below.
    ASSERT_EQ(opened, (std::vector<std::string>{menu->RateUsUrl, menu->MoreGamesUrl,
                                                menu->PrivacyPolicyUrl}));
    for (const std::string& url : opened)
        EXPECT_TRUE(eng::UrlOpener::IsAllowed(url)) << url;
}

TEST_F(FlowTest, ButtonsOfAMenuStartedOnItsOwnStillWorkWithoutASoundController) {
    StartIn("MainMenu");
    session->Step(kFrame);
    // Clearing first means the line found below comes from the press and not from loading the
    // scene.
    eng::Log::ClearLines();
    Press("ExitButton");
    EXPECT_TRUE(Shown("ExitPanel"));
    EXPECT_TRUE(eng::Log::Contains("No sound controller"));
}

TEST_F(FlowTest, TheAboutToggleSwitchesPanelsAndTheWelcomeTipGoesAwayByItselfOrOnOk) {
    StartIn("MainMenu");
    session->Step(kFrame);
    // One toggle drives both directions: the first click swaps the menu for the about panel, and
    // the second swaps them back.
    auto* about = world().Find("AboutToggle")->GetComponent<eng::Toggle>();
    ASSERT_TRUE(about->Click());
    EXPECT_TRUE(Shown("AboutPanel"));
    EXPECT_FALSE(Shown("PlayButton"));
    ASSERT_TRUE(about->Click());
    EXPECT_FALSE(Shown("AboutPanel"));
    EXPECT_TRUE(Shown("PlayButton"));

    EXPECT_TRUE(Shown("WelcomeTip"));
    // Nothing has closed the tip, so its own timer must have hidden it by this time.
    RunUntil(10.1);
    EXPECT_FALSE(Shown("WelcomeTip"));

    // A new session brings the tip back for the second way of closing it. The press comes after a
    // single frame, long before the timer could be the cause.
    session.reset();
    StartIn("MainMenu");
    session->Step(kFrame);
    Press("WelcomeTipClose");
    EXPECT_FALSE(Shown("WelcomeTip"));
}

TEST(UrlOpener, OnlyHttpAndHttpsAddressesArePassedOn) {
    // Covers an upper-case scheme, a query with a fragment, and a host of one letter.
    for (const char* url : {"https://example.com", "http://example.com/path?q=1&r=2#top",
                            "HTTPS://Example.com/Store", "https://a"}) {
        EXPECT_TRUE(eng::UrlOpener::IsAllowed(url)) << url;
    }
    // The refused forms are a missing scheme, other schemes, an empty host, a single slash, a
    // character before the scheme, and spaces or control characters further in.
    for (const char* url :
         {"", "example.com", "ftp://example.com", "file:///etc/passwd", "javascript:alert(1)",
          "mailto:someone@example.com", "https://", "https:///path", "http:/example.com",
          " https://example.com", "-https://example.com", "https://exa mple.com",
          "https://example.com/\nsecond", "https://example.com/\x7f"}) {
        EXPECT_FALSE(eng::UrlOpener::IsAllowed(url)) << url;
    }
}

TEST(UrlOpener, ARefusedAddressIsLoggedAndNothingIsStarted) {
    // The program name would matter only if the filter let the address through; the count of
    // running programs confirms that it did not.
    eng::UrlOpener opener("program-that-must-not-run");
    eng::Log::ClearLines();
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(eng::Log::Contains("file:///etc/passwd"));
    EXPECT_EQ(opener.running(), 0u);
}

TEST(UrlOpener, AnOpenerThatCannotStartIsLoggedNotThrown) {
    // The address passes the filter this time, so the failure comes from starting a program that
    // does not exist. It must show up as a false result and a log line, not as an exception.
    eng::UrlOpener opener("dealer-no-such-opener-program");
    eng::Log::ClearLines();
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(eng::Log::Contains("https://example.com"));
    EXPECT_EQ(opener.running(), 0u);
}

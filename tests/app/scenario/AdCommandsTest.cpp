/*
 * Runs short scenario scripts through a ScenarioRunner and checks the returned code and the text
 * written to the two streams. In these tests 0 means that the script held, 1 that an expectation
 * failed, and 2 that a line could not be run. One runner serves a whole test, so a game booted by
 * one script is still there for the next, and several tests build on that.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace {

// The scenario lines of the advertisement framework and of the world outside the game.
class AdCommandsTest : public ::testing::Test {
protected:
    // The runner is built from the store and the streams, so it has to stay declared after them.
    eng::MemoryPreferenceStore store;
    std::ostringstream out, err;
    ScenarioRunner runner{store, out, err};

    // Replaces the streams' text so that checks see only the latest script's messages; the runner
    // itself is not renewed.
    int Run(const std::string& text) {
        out.str("");
        err.str("");
        return runner.Run(ScenarioScript::FromText(text), "test.scn", false);
    }
};

}  // namespace

TEST_F(AdCommandsTest, AnUnknownFlagCannotRunAndAWrongValueFails) {
    EXPECT_EQ(Run("boot\nexpect-flag noSuchFlag true"), 2);
    EXPECT_NE(err.str().find("no flag named \"noSuchFlag\""), std::string::npos) << err.str();
    // Needs no boot of its own: the game started by the script above is still running, although
    // that script ended with 2.
    EXPECT_EQ(Run("expect-flag canShowAds true"), 1);
    EXPECT_NE(out.str().find("canShowAds is false"), std::string::npos) << out.str();
    EXPECT_EQ(Run("expect-flag showStaticAd true\nexpect-flag methodstobeloaded -"), 0)
        << out.str() << err.str();
    // A controller that is not there is not the same as a flag that is false: the run fails with
    // 1, even though false is what the script expects.
    EXPECT_EQ(Run("load-scene MainMenu\nexpect-flag instance false\nexpect-flag canShowAds false"),
              1);
    EXPECT_NE(out.str().find("no advertisement controller"), std::string::npos) << out.str();
}

TEST_F(AdCommandsTest, SetFieldHoldsFromTheNextCreationAndAcrossARelaunch) {
    // The field is set before boot because it takes effect when the controller is created. The
    // relaunch creates it once more without repeating the line.
    ASSERT_EQ(Run("set-field AdController useRemoteConfig false\nboot\n"
                  "expect-flag useRemoteConfig false\nwait 2.5\nexpect-no-log \"Fetch completed\"\n"
                  "relaunch\nexpect-flag useRemoteConfig false"),
              0)
        << out.str() << err.str();
    // Neither script boots or relaunches, so unknown names are refused without waiting for a
    // creation.
    EXPECT_EQ(Run("set-field NoSuchType showLogs false"), 2);
    EXPECT_EQ(Run("set-field AdController noSuchField false"), 2);
    EXPECT_EQ(Run("set-field AdController showLogs maybe\nrelaunch"), 2)
        << "a value the setting cannot take stops the run";
}

TEST_F(AdCommandsTest, TheRewardMethodIsSetByItsMemberName) {
    EXPECT_EQ(Run("set-field AdController rewardMethod OnGaveReward\nboot\nwait 1"), 0)
        << err.str();
    EXPECT_EQ(Run("set-field AdController rewardMethod Sometimes\nrelaunch"), 2);
    // The script never wrote OnFocusRegained, so the message must be offering names of its own.
    EXPECT_NE(err.str().find("OnFocusRegained"), std::string::npos) << err.str();
}

TEST_F(AdCommandsTest, TheWorldOutsideHoldsAcrossARelaunch) {
    // The outside world is set before boot so that the start-up already meets it. The first
    // relaunch repeats none of it; the second follows a change and must see the new state.
    ASSERT_EQ(Run("internet down\ndevice memory 512\nboot\nwait 3\n"
                  "expect-flag isInternetAvaialble false\nexpect-flag isLowEndDevice true\n"
                  "relaunch\nwait 3\nexpect-flag isInternetAvaialble false\n"
                  "expect-log \"ADS INITIALIZING FAILED\"\n"
                  "internet working\nrelaunch\nwait 3\nexpect-flag isInternetAvaialble true"),
              0)
        << out.str() << err.str();
    // One line a script, so each 2 belongs to one wrong word or number.
    EXPECT_EQ(Run("device battery 101"), 2);
    EXPECT_EQ(Run("device cpu 4"), 2);
    EXPECT_EQ(Run("internet sometimes"), 2);
    EXPECT_EQ(Run("remote-fetch later"), 2);
    EXPECT_EQ(Run("ad-fill everything yes"), 2);
    EXPECT_EQ(Run("ad-paid static 10 USD Guessed"), 2);
    EXPECT_EQ(Run("expect-ad-requests all 0"), 2) << "a count is of one format";
}

TEST_F(AdCommandsTest, AdNetworkLinesChangeWhatTheNetworkDoes) {
    // The checks fall 5.8 s and 7.3 s after boot. isInterstitialLoaded is true although the log
    // reports a failed load, so it cannot be read as an ad being ready.
    ASSERT_EQ(Run("ad-fill interstitial no\nad-latency static 0.5\nboot\nwait 5.8\n"
                  "expect-ad-requests interstitial 1\nexpect-flag isInterstitialLoaded true\n"
                  "expect-log \"(------ LOAD FAILED INTERSTITIAL AD ------\"\nwait 1.5\n"
                  "expect-ad-requests static 1\nexpect-flag isStaticAdLoaded true\n"
                  "expect-ad-shows static 0"),
              0)
        << out.str() << err.str();
}

TEST_F(AdCommandsTest, LowMemoryAndRemoteFetchLines) {
    // The new fetch result is followed by a relaunch, so that a fresh start-up meets it. Low
    // memory then switches interstitials off but leaves banners on.
    ASSERT_EQ(
        Run("remote-fetch pending\nboot\nwait 5\nexpect-log \"still pending\"\n"
            "expect-flag isFirstAdsFlowdone false\nremote-fetch success\nrelaunch\nwait 3\n"
            "low-memory\nexpect-flag showInterstitialAd false\nexpect-flag showBannerAd true"),
        0)
        << out.str() << err.str();
}

// Sites that never answer would time out after 7 s and answer 2 s later, but the logo scene
// leaves at 7 s and takes its probe with it: the start-up hears "no internet" then.
TEST_F(AdCommandsTest, AnInternetThatNeverAnswersEndsWithTheLogoScene) {
    // The checks fall at 6.9 s and 7.1 s, either side of the scene's end. A time-out would answer
    // only at 7 + 2 = 9 s, so the message at 7.1 s comes from the scene leaving.
    ASSERT_EQ(Run("internet timeout\nboot\nwait 6.9\nexpect-flag isInternetBeingChecked true\n"
                  "expect-no-log \"------No Internet Available------\"\n"
                  "wait 0.2\nexpect-flag isInternetBeingChecked false\n"
                  "expect-log \"------No Internet Available------\"\n"
                  "expect-flag isInternetAvaialble false"),
              0)
        << out.str() << err.str();
}

TEST_F(AdCommandsTest, FocusLinesReachTheGameAndOtherWordsCannotRun) {
    // A frame after each focus line lets the game run with the change before the next one arrives.
    EXPECT_EQ(Run("boot\nfocus lost\nframes 1\nfocus regained\nframes 1"), 0) << err.str();
    EXPECT_EQ(Run("focus away"), 2);
}

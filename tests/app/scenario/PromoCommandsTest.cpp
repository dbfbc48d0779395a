/*
 * Plays short scripts through a ScenarioRunner on an in-memory store and checks the exit status
 * and the printed messages. The scripts reach the menu through the boot scenes or load it
 * directly, then open the rating prompt or tap the promotion button. Store and runner live for a
 * whole test, while the text output is emptied before each run.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "promo/CrossPromoManager.h"

namespace {

// The scenario lines of the cross promotion and the rating prompt.
class PromoCommandsTest : public ::testing::Test {
protected:
    eng::MemoryPreferenceStore store;
    std::ostringstream out, err;
    ScenarioRunner runner{store, out, err};

    // Returns the exit status: 0 when each line held, 1 for a failed expectation, 2 when a line
    // could not run.
    int Run(const std::string& text) {
        out.str("");
        err.str("");
        return runner.Run(ScenarioScript::FromText(text), "test.scn", false);
    }
};

const std::string kMenu = "boot\nwait 7\ntap AgreeButton\nwait 5\nexpect-scene MainMenu\n";

}  // namespace

TEST_F(PromoCommandsTest, PromptRateNeedsAControllerAndOpensTheDialogInTheMenu) {
    // Loading the menu directly skips the boot scenes, and the prompt then finds no controller;
    // the second script boots first.
    EXPECT_EQ(Run("load-scene MainMenu\nprompt-rate"), 2);
    EXPECT_NE(err.str().find("no advertisement controller"), std::string::npos) << err.str();
    EXPECT_EQ(Run(kMenu + "prompt-rate\nexpect-visible NativeAndroidRateDialogMenu\n"
                          "expect-time-scale 0\ntap RateLaterButton\nexpect-time-scale 1\n"
                          "expect-no-pref RATE_KEY"),
              0)
        << out.str() << err.str();
}

TEST_F(PromoCommandsTest, ExpectOpenedHoldsOnlyForAnAddressOpenedInThisRun) {
    const std::string page =
        "https://store.lanternlane-games.example/apps/details?id=com.lanternlane.towtruckrescue";
    EXPECT_EQ(Run("load-scene MainMenu\nexpect-opened " + page), 1);
    EXPECT_NE(out.str().find("no address was opened"), std::string::npos) << out.str();
    const std::string tapped = kMenu + "wait 1.5\ntap MenuAdButton\n";
    EXPECT_EQ(Run(tapped + "expect-opened " + page.substr(0, page.size() - 1)), 1)
        << "exactly this address";
    EXPECT_NE(out.str().find("opened \"https://store.lanternlane-games.example/apps/details?id="
                             "com.lanternlane.parkingmaster\""),
              std::string::npos)
        << out.str();
    // The tap did open this address, so the failure comes from the relaunch emptying the record.
    EXPECT_EQ(Run(tapped + "relaunch\nexpect-opened " +
                  "https://store.lanternlane-games.example/apps/details?id="
                  "com.lanternlane.parkingmaster"),
              1)
        << "a relaunch is a new run";
}

TEST_F(PromoCommandsTest, InstalledAppsHoldFromTheLineOnAndAcrossARelaunch) {
    // The first app is marked installed only once, before the relaunch. The last tap offers the
    // third app, so both marks must still count by then.
    EXPECT_EQ(Run("installed com.lanternlane.parkingmaster\n" + kMenu +
                  "wait 1.5\ntap MenuAdButton\nexpect-opened "
                  "https://store.lanternlane-games.example/apps/details?id="
                  "com.lanternlane.towtruckrescue\n"
                  "installed com.lanternlane.towtruckrescue\nrelaunch\nwait 12\n"
                  "expect-scene MainMenu\nwait 1.5\ntap MenuAdButton\nexpect-opened "
                  "https://store.lanternlane-games.example/apps/details?id="
                  "com.lanternlane.carwashtycoon"),
              0)
        << out.str() << err.str();
}

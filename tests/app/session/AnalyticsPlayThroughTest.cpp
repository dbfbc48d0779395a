/*
 * Runs the game as a separate process over a scripted scenario, then reads the event log it left
 * on disk and compares it with an exact, ordered list. The preference path ties the steps
 * together: the log's folder is derived from it, and the second process, the `events` viewer, gets
 * the same path. The game run has to end with status 0 before the log is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DealerProcess.h"
#include "FreshDir.h"
#include "platform/services/analytics/EventLog.h"
#include "platform/services/analytics/EventLogReader.h"

namespace {

namespace fs = std::filesystem;

// Keeps the reader's order, so a plain vector comparison checks order, repeats and extras at once.
std::vector<std::string> LoggedNames(const std::string& folder, const std::string& backend) {
    std::vector<std::string> names;
    for (const auto& entry : eng::EventLogReader(folder, backend).ReadNew())
        names.push_back(entry.event.name);
    return names;
}

// The game played from a fresh install (the analytics scenario) leaves exactly the
// catalogue's events in the log beside its store, in the order they were sent; the viewer
// prints them.
TEST(AnalyticsPlayThroughTest, TheLogHoldsExactlyTheEventsOfThePlayInOrder) {
    const fs::path dir = FreshDir("analytics_play");
    const std::string prefs = (dir / "prefs.sqlite").string();
    const DealerOutcome run =
        RunDealer("--headless --scenario '" DEALER_SCENARIO_DIR "/analytics_events.scn' --prefs '" +
                  prefs + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    const std::string folder = eng::EventLog::FolderBeside(prefs);
    EXPECT_EQ(LoggedNames(folder, "firebase"),
              (std::vector<std::string>{"PlayButtonClicked_New", "Device_Settings",
                                        "GamePlayStarted", "GamePlay_Purchased_with_Cash_Car0",
                                        "GamePlay_UserSold_Car0", "GamePlay_TravelingTo_Market",
                                        "GamePlayPaused", "GamePlayResumed", "GamePlayPaused",
                                        "GamePlay_HomeButton_Clicked"}));
    // Events are read by backend, so one sent to the wrong backend would show up here.
    EXPECT_TRUE(LoggedNames(folder, "engine").empty());

    // The filter has to let one logged name through and hold another back, so both are looked for
    // in the same output.
    const DealerOutcome view = RunDealer("events --prefs '" + prefs + "' --name GamePlay_");
    EXPECT_EQ(view.status, 0) << view.output;
    EXPECT_NE(view.output.find("GamePlay_UserSold_Car0"), std::string::npos) << view.output;
    EXPECT_EQ(view.output.find("PlayButtonClicked_New"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace

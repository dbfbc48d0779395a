/*
 * Logs a few events through two analytics back ends, damages one log, and checks what the event
 * viewer prints and returns. The events pass from the clients through one shared recorder into log
 * files beside the preference path, and the viewer finds them again from that same path. The log
 * must be closed before the torn line is added and the viewer runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FreshDir.h"
#include "app/events/EventViewer.h"
#include "platform/core/Log.h"
#include "platform/services/analytics/EngineAnalyticsClient.h"
#include "platform/services/analytics/EventLog.h"
#include "platform/services/analytics/EventRecorder.h"
#include "platform/services/analytics/FirebaseAnalyticsClient.h"

namespace {

namespace fs = std::filesystem;

struct Printed {
    int status;
    std::string out, err;
};

// Runs the viewer on two temporary files and gives back its status with all it wrote to each.
Printed View(const EventViewerOptions& options) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Printed p{EventViewer::Run(options, out, err), "", ""};
    // The pairs point into p, so the text read lands in its out and err. Each file stands at its
    // end after the run and must be rewound before reading.
    for (auto [file, text] : {std::pair{out, &p.out}, std::pair{err, &p.err}}) {
        std::rewind(file);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text->append(buffer, n);
        std::fclose(file);
    }
    return p;
}

TEST(EventViewerTest, PrintsTheLoggedEventsWithFiltersMarksAndTornLines) {
    eng::Log::SetEcho(false);
    const fs::path dir = FreshDir("event_viewer");
    const std::string prefs = (dir / "prefs.sqlite").string();
    {
        // The log lives only in this block, so it is closed before the file is changed below.
        auto log = eng::EventLog::Open(eng::EventLog::FolderBeside(prefs), {}, nullptr);
        // A fixed clock, which is why the lines are expected to show 12.500.
        eng::EventRecorder recorder("r", [] { return 12.5; });
        recorder.SetLog(log.get());
        eng::FirebaseAnalyticsClient firebase(recorder);
        eng::EngineAnalyticsClient engine(recorder);
        firebase.LogEvent("GamePlayStarted");
        engine.CustomEvent("Ads_States", {{"1.0.0", "BANNER"}});
        firebase.LogEvent("GamePlay_TravelingTo_Old Town");
        firebase.LogEvent("Game_Version", "Version", std::string("V_1.0.0"));
    }
    // Adds a record with no closing quote, brace or newline, as a write cut short would leave. The
    // viewer must report it and still return 0.
    std::ofstream(eng::EventLog::SegmentPath(eng::EventLog::FolderBeside(prefs), "firebase", 1),
                  std::ios::app)
        << "{\"id\":\"torn";

    Printed all = View({.prefs = prefs});
    EXPECT_EQ(all.status, 0);
    const size_t started = all.out.find("GamePlayStarted");
    const size_t states = all.out.find("Ads_States");
    const size_t version = all.out.find("Game_Version");
    ASSERT_NE(started, std::string::npos) << all.out;
    // Ads_States went to the other back end between these two, so this order shows that the logs
    // are merged, not printed one after the other.
    EXPECT_LT(started, states);
    EXPECT_LT(states, version);
    EXPECT_NE(all.out.find("12.500  engine    Ads_States"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("1.0.0=BANNER"), std::string::npos);
    EXPECT_NE(all.out.find("Version=V_1.0.0"), std::string::npos);
    EXPECT_NE(all.out.find("! the event name \"GamePlay_TravelingTo_Old Town\""),
              std::string::npos);
    EXPECT_NE(all.err.find("the last line of firebase's log is torn"), std::string::npos);

    // Ads_States fails both filters: it was sent through the engine client and its name lacks
    // "Game".
    Printed some = View({.prefs = prefs, .backend = "firebase", .name = "Game"});
    EXPECT_EQ(some.out.find("Ads_States"), std::string::npos);
    EXPECT_NE(some.out.find("Game_Version"), std::string::npos);
    EXPECT_NE(some.out.find("GamePlayStarted"), std::string::npos);

    // A path with no log beside it is an error with status 2, unlike a torn line.
    Printed none = View({.prefs = (dir / "other.sqlite").string()});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no event log at"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace

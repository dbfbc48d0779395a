#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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

std::string PrintedText(const EventViewerOptions& options) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(EventViewer::Run(options, out, err), 0);
    std::string text;
    std::rewind(out);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, n);
    std::fclose(out);
    std::fclose(err);
    return text;
}

// The viewer reads each back end's log a batch at a time and merges them as it goes: over
// many batches and segments, two runs of events sent to both back ends in turn are printed
// in the order they were sent.
TEST(EventViewerMergeTest, BackEndsAreMergedInTheOrderTheEventsWereSent) {
    eng::Log::SetEcho(false);
    const fs::path dir = FreshDir("event_viewer_merge");
    const std::string prefs = (dir / "prefs.sqlite").string();
    constexpr int kEvents = 5000;
    {
        auto log = eng::EventLog::Open(eng::EventLog::FolderBeside(prefs),
                                       {.segmentBytes = 64 * 1024}, nullptr);
        eng::EventRecorder recorder("r", [] { return 1.0; });
        recorder.SetLog(log.get());
        eng::FirebaseAnalyticsClient firebase(recorder);
        eng::EngineAnalyticsClient engine(recorder);
        for (int i = 0; i < kEvents; ++i) {
            if (i == kEvents / 2)
                recorder.NewRun("second", "install");
            const std::string name = "e" + std::to_string(i);
            if (i % 3 == 0)
                engine.CustomEvent(name, {});
            else
                firebase.LogEvent(name);
            if (i % 500 == 499)
                log->Flush();  // written in several batches, over several segments
        }
    }
    ASSERT_GT(eng::EventLog::Segments(eng::EventLog::FolderBeside(prefs), "firebase").size(), 2u);
    const std::string text = PrintedText({.prefs = prefs});
    size_t at = 0;
    for (int i = 0; i < kEvents; ++i) {
        const std::string name = " e" + std::to_string(i) + " ";
        const size_t found = text.find(name, at);
        ASSERT_NE(found, std::string::npos) << name << " missing or out of order";
        at = found;
    }
    fs::remove_all(dir);
}

}  // namespace

/*
 * Checks the path of an analytics event from a client, through the recorder that gives it a run
 * id, sequence number and time, to the segment files on disk and back through a reader. Events are
 * written in batches, so a test flushes or destroys the log before it reads. The cases cover
 * damaged lines, rotation and deletion of segments, failing clients, the limits on names and
 * parameters, and a writer process killed while logging. The recorder holds a plain pointer to the
 * log it is given, or keeps events in memory.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FreshDir.h"
#include "platform/core/Log.h"
#include "platform/services/analytics/AnalyticsError.h"
#include "platform/services/analytics/AnalyticsLimits.h"
#include "platform/services/analytics/EngineAnalyticsClient.h"
#include "platform/services/analytics/EventLog.h"
#include "platform/services/analytics/EventLogReader.h"
#include "platform/services/analytics/EventRecorder.h"
#include "platform/services/analytics/EventUploader.h"
#include "platform/services/analytics/FirebaseAnalyticsClient.h"

namespace {

namespace fs = std::filesystem;
using namespace eng;

class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Log lines are shared by the whole process; without clearing them a warning from an
        // earlier test could satisfy a later check.
        Log::ClearLines();
        // The test's name is part of the folder, so tests do not see each other's segments.
        folder_ = FreshDir(std::string("events_") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Tests start with no folder at all: EventLog::Open makes it, or the test does when it
        // plants files first.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // An ASSERT cannot be used in a function that returns a value, so a failure is noted with the
    // error text and the caller gets a null pointer.
    std::unique_ptr<EventLog> OpenLog(EventLogSettings settings = {}) {
        std::string error;
        auto log = EventLog::Open(folder_.string(), settings, &error);
        EXPECT_TRUE(log) << error;
        return log;
    }
    // Makes a new reader on each call, so it returns what is on disk from the oldest segment on,
    // not just what was added since the last call.
    std::vector<AnalyticsEvent> ReadAll(const std::string& backend) {
        std::vector<AnalyticsEvent> events;
        for (auto& entry : EventLogReader(folder_.string(), backend).ReadNew())
            events.push_back(std::move(entry.event));
        return events;
    }

    fs::path folder_;
    double now_ = 0.0;
    // The clock reads now_ through this, so a test sets the time of the next event by assigning
    // now_. "run1" becomes the first part of each event id.
    EventRecorder recorder_{"run1", [this] { return now_; }};
};

TEST_F(EventLogTest, BothBackEndsLogEventsWithIdsTimesAndTypedParametersInOrder) {
    auto log = OpenLog();
    recorder_.SetLog(log.get());
    FirebaseAnalyticsClient firebase(recorder_);
    EngineAnalyticsClient engine(recorder_);
    firebase.LogEvent("GamePlayStarted");
    now_ = 2.5;
    firebase.LogEvent("paid_ad_impressions_new", {{"ad_platform", std::string("AdMob")},
                                                  {"value", 0.012345},
                                                  {"currency", std::string("USD")}});
    engine.CustomEvent("Ads_States", {{"1.0.0", "BANNER"}, {"0.9", "x"}});
    // Appended events wait for a batch; without the flush the reads below might find nothing yet.
    log->Flush();

    auto events = ReadAll("firebase");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Id(), "run1-1");
    EXPECT_EQ(events[0].name, "GamePlayStarted");
    EXPECT_TRUE(events[0].params.empty());
    EXPECT_EQ(events[1].Id(), "run1-2");
    EXPECT_DOUBLE_EQ(events[1].time, 2.5);
    ASSERT_EQ(events[1].params.size(), 3u);
    EXPECT_EQ(events[1].params[0], (AnalyticsParam{"ad_platform", std::string("AdMob")}));
    EXPECT_EQ(events[1].params[1], (AnalyticsParam{"value", 0.012345}));
    EXPECT_EQ(events[1].params[2].name, "currency");
    EXPECT_EQ(events[1].ParamText("value"), "0.012345");

    auto engineEvents = ReadAll("engine");
    ASSERT_EQ(engineEvents.size(), 1u);
    // The sequence is counted by the recorder and shared by both back ends: firebase took 1 and 2,
    // so the engine's first event is 3.
    EXPECT_EQ(engineEvents[0].Id(), "run1-3");
    ASSERT_EQ(engineEvents[0].params.size(), 2u);
    EXPECT_EQ(engineEvents[0].params[0].name, "1.0.0");  // the dictionary in its order
    EXPECT_EQ(engineEvents[0].ParamText("1.0.0"), "BANNER");
    EXPECT_EQ(EventLogReader::Backends(folder_.string()),
              (std::vector<std::string>{"engine", "firebase"}));
}

TEST_F(EventLogTest, ATornLastLineIsNeverReadAsAnEventAndIsRemovedOnTheNextOpen) {
    fs::create_directories(folder_);
    const std::string segment = EventLog::SegmentPath(folder_.string(), "firebase", 1);
    AnalyticsEvent whole;
    whole.run = "old";
    whole.seq = 1;
    whole.backend = "firebase";
    whole.name = "Kept";
    // The first 30 characters with no newline after them look like a write that was cut off.
    const std::string torn = whole.ToJsonLine().substr(0, 30);
    std::ofstream(segment) << whole.ToJsonLine() << "\n" << torn;

    EventLogReader reader(folder_.string(), "firebase");
    auto entries = reader.ReadNew();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].event.name, "Kept");
    // The reader leaves the unfinished line alone and reports its length in bytes, here the 30
    // characters cut above.
    EXPECT_EQ(reader.TornTail(), torn.size());

    {
        // Opening the log cuts the fragment off. Otherwise a new event appended to this segment
        // would continue the broken line and be lost with it.
        auto log = OpenLog();
        recorder_.SetLog(log.get());
        FirebaseAnalyticsClient(recorder_).LogEvent("After");
        log->Flush();
    }
    auto events = ReadAll("firebase");
    ASSERT_EQ(events.size(), 2u) << std::ifstream(segment).rdbuf();
    EXPECT_EQ(events[1].name, "After");
    EXPECT_TRUE(Log::Contains("removed a torn last line of " + segment));
}

TEST_F(EventLogTest, ALineThatIsNotAnEventIsSkippedWithAWarningNamingTheFile) {
    fs::create_directories(folder_);
    const std::string segment = EventLog::SegmentPath(folder_.string(), "engine", 1);
    AnalyticsEvent event;
    event.run = "r";
    event.backend = "engine";
    event.name = "Good";
    // The first line is valid JSON but lacks an event's fields, so this goes past a mere syntax
    // check. The good line after it shows that reading carries on.
    std::ofstream(segment) << "{\"not\":\"an event\"}\n" << event.ToJsonLine() << "\n";
    auto events = ReadAll("engine");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Good");
    // The offset is where the bad line starts, 0 because it is the first in the file.
    EXPECT_TRUE(Log::Contains(segment + " at byte 0 is not an event"));
}

TEST_F(EventLogTest, SegmentsRotateBySizeKeepTheNewestAndAReaderFollowsAcrossThem) {
    auto log = OpenLog({.segmentBytes = 600, .keepSegments = 3});
    recorder_.SetLog(log.get());
    FirebaseAnalyticsClient firebase(recorder_);
    EventLogReader reader(folder_.string(), "firebase");
    size_t read = 0;
    for (int i = 0; i < 40; ++i) {
        firebase.LogEvent("Event_" + std::to_string(i), "Index", std::to_string(i));
        log->Flush();  // a batch per event, so every rotation point is crossed
        // The reader takes events 0 to 2 and then stands still while the segments it was reading
        // are deleted behind it.
        if (i == 2) {
            auto first = reader.ReadNew();
            ASSERT_EQ(first.size(), 3u);
            read = 3;
        }
    }
    const auto segments = EventLog::Segments(folder_.string(), "firebase");
    EXPECT_EQ(segments.size(), 3u);
    // A segment may pass its 600 bytes by the event that fills it, for which 200 bytes are
    // allowed.
    for (const auto& path : segments)
        EXPECT_LT(fs::file_size(path), 600u + 200u);

    // A reader that fell behind the deleted segments goes on from the oldest one kept.
    auto rest = reader.ReadNew();
    ASSERT_FALSE(rest.empty());
    // The reader had taken up to index 2, so what follows must start at 3 or later: nothing is
    // read twice.
    EXPECT_GT(std::stoi(*rest.front().event.ParamText("Index")), static_cast<int>(read) - 1);
    EXPECT_EQ(rest.back().event.name, "Event_39");
    // Events are missing just where segments were deleted; from the oldest one kept, the sequence
    // has no gap.
    for (size_t i = 1; i < rest.size(); ++i)
        EXPECT_EQ(rest[i].event.seq, rest[i - 1].event.seq + 1);
    EXPECT_TRUE(reader.ReadNew().empty());
}

// Segments deleted past the bound are warned of when an uploader had not reached them, and
// only then: with no uploader, or one that is ahead, the oldest going is the usual retention.
TEST_F(EventLogTest, SegmentsDeletedBeforeTheUploaderReachedThemAreWarnedOf) {
    struct Case {
        const char* cursor;  // the uploader's cursor file, or null for none
        bool warned;
    };
    // Thirty events cannot fill 99 segments, so a cursor at 99 is ahead of all that is deleted,
    // while one at 2 is passed by the deletions.
    for (const Case& c : {Case{nullptr, false}, Case{"2 0\n", true}, Case{"99 0\n", false}}) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The cursor has to be in place before the log deletes its first segment, since that is
        // when it matters.
        if (c.cursor)
            std::ofstream(EventUploader::CursorPath(folder_.string(), "firebase")) << c.cursor;
        // Clears the lines so that the warning of the second case is not found again in the third.
        Log::ClearLines();
        {
            auto log = OpenLog({.segmentBytes = 600, .keepSegments = 2});
            recorder_.SetLog(log.get());
            FirebaseAnalyticsClient firebase(recorder_);
            for (int i = 0; i < 30; ++i) {
                firebase.LogEvent("Event_" + std::to_string(i), "Index", std::to_string(i));
                log->Flush();
            }
            // The recorder belongs to the fixture and outlives this log, so it drops the pointer
            // before the log is destroyed.
            recorder_.SetLog(nullptr);
        }
        EXPECT_EQ(Log::Contains("of firebase deleted before they were uploaded"), c.warned)
            << (c.cursor ? c.cursor : "no cursor");
    }
}

TEST_F(EventLogTest, EventsAppendedBeforeDestructionAreWrittenAtExit) {
    {
        // With a minute between flushes the timer cannot have written the events within the test,
        // so it is the log's destruction that must write them.
        auto log = OpenLog({.flushInterval = std::chrono::milliseconds(60000)});
        recorder_.SetLog(log.get());
        FirebaseAnalyticsClient firebase(recorder_);
        for (int i = 0; i < 100; ++i)
            firebase.LogEvent("Batched");
        recorder_.SetLog(nullptr);
    }
    EXPECT_EQ(ReadAll("firebase").size(), 100u);
}

TEST_F(EventLogTest, AFolderThatCannotBeCreatedIsAnErrorNamingIt) {
    fs::create_directories(folder_);
    // A plain file in the middle of the path makes creating the folder fail whatever rights the
    // test runs with.
    std::ofstream(folder_ / "file") << "x";
    std::string error;
    EXPECT_FALSE(EventLog::Open((folder_ / "file" / "events").string(), {}, &error));
    EXPECT_NE(error.find((folder_ / "file" / "events").string()), std::string::npos) << error;
}

TEST_F(EventLogTest, AFailingClientRaisesAndRecordsNothing) {
    // Keeps events in the recorder, so they can be checked without opening a log.
    recorder_.KeepInMemory(true);
    FirebaseAnalyticsClient firebase(recorder_);
    EngineAnalyticsClient engine(recorder_);
    firebase.SetFailing(true);
    engine.SetFailing(true);
    EXPECT_THROW(firebase.LogEvent("GamePlayPaused"), AnalyticsError);
    EXPECT_THROW(engine.CustomEvent("level_start", {}), AnalyticsError);
    firebase.SetFailing(false);
    firebase.LogEvent("GamePlayResumed");
    auto events = recorder_.Events();
    // The two failed calls left nothing behind: a failing client throws before the event is
    // recorded.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "GamePlayResumed");
}

TEST(AnalyticsLimitsTest, WarnsOfWhatTheServiceWouldDropOrCut) {
    // One character over the longest text allowed for a value; the case with 100 passes.
    const std::string longText(101, 'x');
    struct Case {
        std::string name;
        std::vector<AnalyticsParam> params;
        // How many problems Check should report; 0 means that the event fits the limits.
        size_t problems;
    };
    // One parameter over the limit of 25.
    std::vector<AnalyticsParam> many(26, AnalyticsParam{"p", std::string("v")});
    // The cases come in pairs around a limit where there is one: a name of 40 characters passes
    // and one of 41 does not. A name must also start with a letter, hold no spaces and avoid the
    // reserved prefixes, which apply to parameter names such as google_id too.
    const std::vector<Case> cases = {
        {"GamePlay_UserSold_Car3", {}, 0},
        {std::string(40, 'a'), {}, 0},
        {std::string(41, 'a'), {}, 1},
        {"3Cars", {}, 1},
        {"Has Space", {}, 1},
        {"firebase_thing", {}, 1},
        {"ga_x", {}, 1},
        {"Ok", {{"google_id", std::string("v")}}, 1},
        {"Ok", {{"Value", std::string(100, 'y')}}, 0},
        {"Ok", {{"Value", longText}}, 1},
        {"Ok", {{"Value", 1.0e300}}, 0},
        {"Ok", many, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalyticsLimits::Check(c.name, c.params).size(), c.problems) << c.name;
}

TEST_F(EventLogTest, AnEventOverTheLimitsIsStillSentAndWarnedOfOncePerName) {
    recorder_.KeepInMemory(true);
    FirebaseAnalyticsClient firebase(recorder_);
    // The space breaks the rule for names. Both calls are still recorded, but the second one adds
    // no new warning.
    firebase.LogEvent("GamePlay_TravelingTo_Downtown Plaza");
    firebase.LogEvent("GamePlay_TravelingTo_Downtown Plaza");
    EXPECT_EQ(recorder_.Events().size(), 2u);
    size_t warnings = 0;
    for (const auto& line : Log::Lines())
        warnings += line.find("Analytics limit:") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

}  // namespace

namespace {

// A writer killed with SIGKILL in the middle of logging leaves only whole events, in order.
TEST_F(EventLogTest, AKilledWriterLeavesOnlyWholeEventsInOrder) {
    const pid_t child = ::fork();
    // Checked before the branch, so that a failed fork, which returns -1, never reaches the kill
    // below.
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        // Opened after the fork, because a child process keeps just the thread that called fork.
        // Segments of 64 KiB make the log rotate during the run.
        auto log = EventLog::Open(folder_.string(), {.segmentBytes = 64 * 1024}, &error);
        // Leaves by _exit so that the child does not run the parent's test clean-up. The exit code
        // then fails the check below that a signal ended the child.
        if (!log)
            ::_exit(3);
        EventRecorder recorder("killed", nullptr);
        recorder.SetLog(log.get());
        FirebaseAnalyticsClient firebase(recorder);
        // Padding that fills segments quickly: at 300 bytes and more per event, fewer than 220 fit
        // into one.
        const std::string payload(300, 'p');
        // Never ends by itself, so the child cannot fall through into the parent's half of the
        // test.
        for (long i = 0;; ++i) {
            firebase.LogEvent("Load_Test", {{"Index", std::to_string(i)}, {"Pad", payload}});
            // Forces a write at events 0, 64, 128 and so on; between those the log writes in its
            // own time, so the kill may land at any point of its work.
            if (i % 64 == 0)
                log->Flush();
        }
    }
    // Wait (on the child, a real process) until it has written a few segments.
    for (int i = 0; i < 2000 && EventLog::Segments(folder_.string(), "firebase").size() < 3; ++i)
        ::usleep(5000);
    ::kill(child, SIGKILL);
    // The parent has polled for up to 10 seconds, 2000 times 5 ms. Waiting for the child here
    // makes sure that it is gone before its files are read.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that had left through _exit(3) would fail here instead of looking like a killed
    // writer.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto events = ReadAll("firebase");
    ASSERT_GT(events.size(), 100u);
    for (size_t i = 0; i < events.size(); ++i) {
        // Sequence numbers start at 1 and the index at 0, so event 0 has number 1. Checking both
        // from the first event on shows that none is missing or out of order; a line cut off by
        // the kill is not returned by the reader.
        ASSERT_EQ(events[i].seq, i + 1);
        ASSERT_EQ(events[i].ParamText("Index"), std::to_string(i));
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DealerProcess.h"
#include "FreshDir.h"
#include "platform/services/analytics/EventLog.h"
#include "platform/services/analytics/EventLogReader.h"
#include "platform/services/analytics/RandomId.h"

namespace {

namespace fs = std::filesystem;

// A fresh install plays to the town, then relaunches twice within the same second of wall
// time: each run sends events of its own.
constexpr const char* kFreshRelaunchTwice =
    "boot\nwait 7\ntap AgreeButton\nwait 5\ntap PlayButton\nwait 12\n"
    "relaunch\nwait 20\nrelaunch\nwait 20\n";
// The same on a store that has given its consent.
constexpr const char* kRelaunchTwice = "boot\nwait 20\nrelaunch\nwait 20\nrelaunch\nwait 20\n";

std::vector<eng::AnalyticsEvent> Logged(const std::string& prefs) {
    std::vector<eng::AnalyticsEvent> events;
    const std::string folder = eng::EventLog::FolderBeside(prefs);
    for (const std::string& backend : eng::EventLogReader::Backends(folder))
        for (auto& entry : eng::EventLogReader(folder, backend).ReadNew())
            events.push_back(std::move(entry.event));
    return events;
}

std::string Play(const fs::path& script, const std::string& prefs) {
    return "--headless --scenario '" + script.string() + "' --prefs '" + prefs + "'";
}

// Every event of one store's log: one install id, runs of random ids counting from 1.
void ExpectWellFormed(const std::vector<eng::AnalyticsEvent>& events, const std::string& install) {
    std::map<std::string, std::uint64_t> lastSeq;
    for (const auto& e : events) {
        EXPECT_EQ(e.install, install);
        EXPECT_TRUE(eng::RandomId::IsWellFormed(e.run)) << e.run;
        EXPECT_EQ(e.seq, lastSeq[e.backend + e.run] + 1) << e.Id();
        lastSeq[e.backend + e.run] = e.seq;
    }
}

// Event ids are never given twice: not by relaunches in one second, not by two processes at
// once, not by a store copied back from a backup (which keeps its install id), and two
// installs have ids of their own.
TEST(EventIdsTest, NoIdRepeatsAcrossRelaunchesProcessesAndARestoredStore) {
    const fs::path dir = FreshDir("event_ids");
    const fs::path fresh = dir / "fresh.scn", script = dir / "relaunch.scn";
    std::ofstream(fresh) << kFreshRelaunchTwice;
    std::ofstream(script) << kRelaunchTwice;
    const std::string a = (dir / "a.sqlite").string(), b = (dir / "b.sqlite").string(),
                      c = (dir / "c.sqlite").string();

    DealerOutcome first = RunDealer(Play(fresh, a));
    ASSERT_EQ(first.status, 0) << first.output;
    const auto firstEvents = Logged(a);
    ASSERT_GE(firstEvents.size(), 3u);
    const std::string install = firstEvents.front().install;
    EXPECT_TRUE(eng::RandomId::IsWellFormed(install)) << install;
    std::set<std::string> runs;
    for (const auto& e : firstEvents)
        runs.insert(e.run);
    EXPECT_EQ(runs.size(), 3u) << "one run id per launch and relaunch";

    // The backup put back as another file, played at the same time as the original.
    fs::copy_file(a, b);
    const DealerOutcome both = RunDealer(Play(script, a) + " & first=$!; '" DEALER_EXE "' " +
                                         Play(script, b) + "; b=$?; wait $first; exit $(($? | b))");
    EXPECT_EQ(both.status, 0) << both.output;
    const DealerOutcome other = RunDealer(Play(fresh, c));
    ASSERT_EQ(other.status, 0) << other.output;

    const auto onA = Logged(a), onB = Logged(b), onC = Logged(c);
    ASSERT_GT(onA.size(), firstEvents.size());
    ASSERT_FALSE(onB.empty());
    ASSERT_FALSE(onC.empty());
    ExpectWellFormed(onA, install);
    ExpectWellFormed(onB, install);
    EXPECT_NE(onC.front().install, install);
    ExpectWellFormed(onC, onC.front().install);

    std::set<std::string> ids;
    size_t total = 0;
    for (const auto* events : {&onA, &onB, &onC}) {
        for (const auto& e : *events) {
            EXPECT_EQ(e.Id(), e.run + "-" + std::to_string(e.seq));
            ids.insert(e.Id());
            ++total;
        }
    }
    EXPECT_EQ(ids.size(), total) << "every logged event has an id of its own";
    fs::remove_all(dir);
}

// The ids come from the random source: well formed, and never the same twice in a row.
TEST(EventIdsTest, RandomIdsAreWellFormedAndDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = eng::RandomId::New128();
        ASSERT_TRUE(eng::RandomId::IsWellFormed(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
    for (const char* bad : {"", "0123456789abcdef0123456789abcdeF", "0123456789abcdef",
                            "0123456789abcdef0123456789abcdeg"})
        EXPECT_FALSE(eng::RandomId::IsWellFormed(bad)) << bad;
}

}  // namespace

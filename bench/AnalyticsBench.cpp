#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/session/GameSession.h"
#include "app/session/ServiceKits.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/analytics/EventLog.h"
#include "platform/services/analytics/EventRecorder.h"
#include "platform/services/analytics/FirebaseAnalyticsClient.h"

namespace fs = std::filesystem;

namespace {

fs::path BenchFolder() {
    fs::path folder = fs::temp_directory_path() / "dealer_bench_events";
    fs::remove_all(folder);
    return folder;
}

}  // namespace

// What the main thread pays to send one event with no parameters, as the game's events are:
// the recorder's stamp and the log's enqueue; the writer thread does the rest.
static void BM_AnalyticsSendEvent(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const fs::path folder = BenchFolder();
    auto log = eng::EventLog::Open(folder.string(), {}, nullptr);
    eng::EventRecorder recorder("bench", [] { return 1.0; });
    recorder.SetLog(log.get());
    eng::FirebaseAnalyticsClient firebase(recorder);
    for (auto _ : state)
        firebase.LogEvent("GamePlay_UserSold_Car3");
    log->Flush();
    log.reset();
    fs::remove_all(folder);
}
BENCHMARK(BM_AnalyticsSendEvent);

// The enqueue alone, for an event already built.
static void BM_EventLogAppend(benchmark::State& state) {
    const fs::path folder = BenchFolder();
    auto log = eng::EventLog::Open(folder.string(), {}, nullptr);
    eng::AnalyticsEvent event;
    event.run = "bench";
    event.backend = "firebase";
    event.name = "GamePlayStarted";
    for (auto _ : state)
        log->Append(event);
    log->Flush();
    log.reset();
    fs::remove_all(folder);
}
BENCHMARK(BM_EventLogAppend);

// The writer's throughput: events with two parameters, written and handed to the kernel.
static void BM_EventLogWriterThroughput(benchmark::State& state) {
    const fs::path folder = BenchFolder();
    auto log = eng::EventLog::Open(folder.string(), {.segmentBytes = 64u << 20}, nullptr);
    eng::EventRecorder recorder("bench", [] { return 1.0; });
    recorder.SetLog(log.get());
    eng::FirebaseAnalyticsClient firebase(recorder);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            firebase.LogEvent("paid_ad_impressions_new",
                              {{"ad_platform", std::string("AdMob")}, {"value", 0.0123}});
        log->Flush();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    log.reset();
    fs::remove_all(folder);
}
BENCHMARK(BM_EventLogWriterThroughput)->Unit(benchmark::kMillisecond);

// A frame of the gameplay scene reached through the whole boot (so the controller and its
// analytics manager live), with both back ends logging to files: what analytics adds to a
// frame in which nothing is sent.
static void BM_GamePlayFrameWithAnalytics(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const fs::path folder = BenchFolder();
    FrameworkOptions options;
    options.eventFolder = folder.string();
    eng::MemoryPreferenceStore store;
    store.SetInt("PrivacyStatus", 1);
    std::unique_ptr<ServiceKit> kit = ServiceKits::Headless(options);
    {
        GameSession session(store, *kit);
        session.Boot();
        while (session.world().activeScene() != "MainMenu")
            session.Step(1.0f / 60.0f);
        session.world().LoadScene("GamePlay");
        for (int i = 0; i < 120; ++i)
            session.Step(1.0f / 60.0f);
        for (auto _ : state)
            session.Step(1.0f / 60.0f);
    }
    kit.reset();
    fs::remove_all(folder);
}
BENCHMARK(BM_GamePlayFrameWithAnalytics);

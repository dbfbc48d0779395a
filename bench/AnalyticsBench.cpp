#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The writer's throughput: events with two parameters, sent by the client, written by the
// log's thread and handed to the kernel; per second of the wall clock (the work is on two
// threads, so the main thread's CPU time would flatter it).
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
BENCHMARK(BM_EventLogWriterThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The reference for the writer: the same lines made with snprintf and handed to the kernel
// in writes of 1 MiB, on one thread, as a C program would log them.
class CEventWriter {
public:
    explicit CEventWriter(const fs::path& file)
        : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)),
          buffer_(1u << 20) {}
    ~CEventWriter() {
        Drain();
        ::close(fd_);
    }
    void Write(const char* install, const char* run, unsigned long long seq, double t,
               long long wallMs) {
        if (used_ + 1024 > buffer_.size())
            Drain();
        const int n = std::snprintf(
            buffer_.data() + used_, buffer_.size() - used_,
            "{\"id\":\"%s-%llu\",\"install\":\"%s\",\"run\":\"%s\",\"seq\":%llu,\"t\":%.1f,"
            "\"wall\":%lld,\"backend\":\"%s\",\"name\":\"%s\",\"params\":[{\"name\":\"%s\","
            "\"text\":\"%s\"},{\"name\":\"%s\",\"double\":%g}]}\n",
            run, seq, install, run, seq, t, wallMs, "firebase", "paid_ad_impressions_new",
            "ad_platform", "AdMob", "value", 0.0123);
        used_ += static_cast<size_t>(n);
    }
    void Drain() {
        if (used_ > 0 && ::write(fd_, buffer_.data(), used_) < 0)
            std::perror("write");
        used_ = 0;
    }

private:
    int fd_;
    std::vector<char> buffer_;
    size_t used_ = 0;
};

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Both sides of the writer's ratio in one run, interleaved: 100,000 events through the
// client, the log and its thread to the file (flushed), against the C reference writing the
// same bytes. Counters: events per second of each, and ours as a share of the reference.
static void BM_EventWriterAgainstC(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const fs::path folder = BenchFolder();
    fs::create_directories(folder);
    const std::string install(32, 'a'), run(32, 'b');
    constexpr int kEvents = 100000;
    double ours = 0.0, reference = 0.0;
    for (auto _ : state) {
        {
            auto log = eng::EventLog::Open((folder / "ours").string(), {.segmentBytes = 256u << 20},
                                           nullptr);
            eng::EventRecorder recorder(run, [] { return 1.0; });
            recorder.NewRun(run, install);
            recorder.SetLog(log.get());
            eng::FirebaseAnalyticsClient firebase(recorder);
            ours += SecondsOf([&] {
                for (int i = 0; i < kEvents; ++i)
                    firebase.LogEvent("paid_ad_impressions_new",
                                      {{"ad_platform", std::string("AdMob")}, {"value", 0.0123}});
                log->Flush();
            });
        }
        reference += SecondsOf([&] {
            CEventWriter writer(folder / "reference.jsonl");
            for (int i = 0; i < kEvents; ++i) {
                const long long wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count();
                writer.Write(install.c_str(), run.c_str(), static_cast<unsigned long long>(i + 1),
                             1.0, wall);
            }
        });
        fs::remove_all(folder / "ours");
    }
    const double n = static_cast<double>(state.iterations()) * kEvents;
    state.counters["ours_per_s"] = n / ours;
    state.counters["c_per_s"] = n / reference;
    state.counters["ratio"] = reference / ours;
    fs::remove_all(folder);
}
BENCHMARK(BM_EventWriterAgainstC)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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

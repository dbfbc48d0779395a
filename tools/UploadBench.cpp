// dealer-upload-bench: the game's side of an upload, timed. Logs N events through the game's
// own event log (names and parameters as a bot run sends them), then starts the game's
// uploader on that folder and waits until all of it is acknowledged. Prints the events, the
// seconds and the rate; scripts/upload-bench.sh sets it beside clickhouse-client.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/analytics/EventLog.h"
#include "platform/services/analytics/EventRecorder.h"
#include "platform/services/analytics/EventUploader.h"
#include "platform/services/analytics/FirebaseAnalyticsClient.h"
#include "platform/services/analytics/RandomId.h"

// Measures only the upload: the events are first written to a local log, and the clock starts once
// that log is closed. The recorder passes what the Firebase client logs into the EventLog, and the
// uploader then reads the same folder. Exit code 2 means the log or the uploader could not start,
// 1 that not everything was acknowledged in time.
int main(int argc, char** argv) {
    CLI::App app{"Logs N events and times the game's uploader sending them to a collector."};
    std::string folder, url;
    long long events = 1000000;
    app.add_option("--folder", folder, "An empty folder for the event log.")->required();
    app.add_option("--url", url, "The collector, e.g. http://127.0.0.1:8787.")->required();
    app.add_option("--events", events, "How many events.");
    CLI11_PARSE(app, argc, argv);
    eng::Log::SetEcho(false);
    // Deletes the folder with everything in it, so events of an earlier run are not counted; pass
    // only a path that may be erased.
    std::filesystem::remove_all(folder);
    {
        // This scope ends the recorder and the log before the uploader opens their folder.
        std::string error;
        auto log = eng::EventLog::Open(folder, {}, &error);
        if (!log) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        eng::EventRecorder recorder(eng::RandomId::New128(), [] { return 12.5; });
        recorder.NewRun(eng::RandomId::New128(), eng::RandomId::New128());
        recorder.SetLog(log.get());
        eng::FirebaseAnalyticsClient firebase(recorder);
        const char* kinds[] = {"INTERSTITIAL", "BANNER", "REWARDED_INTERSTITIAL", "OPEN AD"};
        for (long long i = 0; i < events; ++i) {
            switch (i % 4) {
                case 0:
                    // i / 4 counts the rounds of the switch, so i = 0, 4, 8 and 12 take the four
                    // kinds in turn. i % 4 would be 0 here each time and pick only the first.
                    firebase.LogEvent("Ads_Analysis", "Ads", std::string(kinds[(i / 4) % 4]));
                    break;
                case 1:
                    firebase.LogEvent("GamePlayStarted");
                    break;
                case 2:
                    firebase.LogEvent("paid_ad_impressions_new",
                                      {{"value", 0.011106},
                                       {"currency", std::string("USD")},
                                       {"precision", std::string("Precise")},
                                       {"network", std::string("SimulatedAdapter")}});
                    break;
                default:
                    // Only i with remainder 3 gets here, so i % 32 gives 3, 7, and so on to 31:
                    // eight different names.
                    firebase.LogEvent("GamePlay_UserSold_Car" + std::to_string(i % 32));
            }
        }
        log->Flush();
        // The recorder was given a plain pointer, so it is detached while the log still exists.
        recorder.SetLog(nullptr);
    }
    eng::EventUploadSettings settings;
    settings.url = url;
    std::string error;
    // Started before the uploader, so its start-up counts towards the time.
    const auto start = std::chrono::steady_clock::now();
    auto uploader = eng::EventUploader::Start(folder, settings, &error);
    if (!uploader) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // Waits ten minutes at most. On a timeout the line is still printed, with the rate of what was
    // acknowledged by then.
    const bool caughtUp = uploader->CatchUp(std::chrono::minutes(10));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("uploaded_events=%llu seconds=%.2f events_per_second=%.0f caught_up=%d\n",
                static_cast<unsigned long long>(uploader->Acknowledged()), seconds,
                static_cast<double>(uploader->Acknowledged()) / seconds, caughtUp ? 1 : 0);
    return caughtUp ? 0 : 1;
}

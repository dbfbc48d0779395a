#pragma once

#include <memory>
#include <string>

#include "platform/services/RunService.h"
#include "platform/services/analytics/EngineAnalyticsClient.h"
#include "platform/services/analytics/EventLog.h"
#include "platform/services/analytics/EventRecorder.h"
#include "platform/services/analytics/EventUploader.h"
#include "platform/services/analytics/FirebaseAnalyticsClient.h"

namespace eng {
class PreferenceStore;
class World;
}  // namespace eng

// The two analytics back ends of one way of running, with their event log on disk and the
// optional upload to a warehouse. They live as long as the way of running; each run of the
// game is a new random run id in the log, and its events carry that run's real time and the
// install's id, kept in the run's preference store.
class AnalyticsServices : public eng::RunService {
public:
    struct Options {
        std::string eventFolder;           // where the event log goes; empty: no file
        std::string uploadUrl;             // the collector to upload to; empty: no upload
        bool uploadToWarehouse = false;    // developer setting: uploadUrl is ClickHouse itself
        double uploadTimeoutSeconds = 10;  // an upload without an answer by then is sent again
        bool keepInMemory = false;         // keep each run's events for scenario checks
        eng::EventLogSettings log;
    };

    // A folder that cannot be written, or a bad upload address, is logged as an error and
    // the game goes on without it: analytics never stops a game.
    explicit AnalyticsServices(const Options& options);
    ~AnalyticsServices() override;
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    // Puts the back ends into the world's services under a new run id, on the install id of
    // the world's preference store (made and stored there the first time).
    void Attach(eng::World& world) override;
    // Takes them out again and hands what was sent to the disk.
    void Detach() override;

    eng::FirebaseAnalyticsClient& firebase() { return firebase_; }
    eng::EngineAnalyticsClient& engine() { return engine_; }
    eng::EventRecorder& recorder() { return *recorder_; }

    // The events folder of a run on this preference file (empty: the game's own store).
    static std::string FolderFor(const std::string& prefsPath);

private:
    std::string InstallId(eng::PreferenceStore* prefs) const;

    std::unique_ptr<eng::EventLog> log_;
    std::unique_ptr<eng::EventRecorder> recorder_;
    eng::FirebaseAnalyticsClient firebase_;
    eng::EngineAnalyticsClient engine_;
    std::unique_ptr<eng::EventUploader> uploader_;
    const std::string processInstall_;  // the install of runs without a store
    eng::World* world_ = nullptr;
    const eng::World* clockOf_ = nullptr;  // read by the recorder for the events' time
};

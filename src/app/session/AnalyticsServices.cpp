/*
 * Connects the analytics clients to one world at a time, with both clients writing to one shared
 * recorder. The constructor opens the log and then the upload that depends on it; Attach starts a
 * new run in the recorder and fills the world's slots, and Detach empties them and flushes the
 * log.
 */
#include "app/session/AnalyticsServices.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencePaths.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/analytics/RandomId.h"

namespace {

// Where the install's analytics id is kept.
const char* const kInstallIdKey = "__Analytics.InstallId";

}  // namespace

// The recorder's clock reads clockOf_ at each call, giving 0.0 while no world is attached. It
// captures this object, which therefore must not move.
AnalyticsServices::AnalyticsServices(const Options& options)
    : recorder_(std::make_unique<eng::EventRecorder>(
          eng::RandomId::New128(), [this] { return clockOf_ ? clockOf_->clock().realTime : 0.0; })),
      firebase_(*recorder_),
      engine_(*recorder_),
      processInstall_(eng::RandomId::New128()) {
    recorder_->KeepInMemory(options.keepInMemory);
    if (!options.eventFolder.empty()) {
        std::string error;
        log_ = eng::EventLog::Open(options.eventFolder, options.log, &error);
        if (!log_)
            eng::Log::Error(error + "; events are not logged");
        recorder_->SetLog(log_.get());
    }
    // The uploader works from the event folder, so without an open log none is started, even when
    // an address is given.
    if (!options.uploadUrl.empty() && log_) {
        std::string error;
        eng::EventUploadSettings upload;
        upload.url = options.uploadUrl;
        upload.straightToWarehouse = options.uploadToWarehouse;
        upload.requestTimeoutSeconds = options.uploadTimeoutSeconds;
        uploader_ = eng::EventUploader::Start(options.eventFolder, upload, &error);
        if (!uploader_)
            eng::Log::Error(error);
    }
}

// Detach comes first so that the last run's events are flushed before the uploader gets its three
// seconds to catch up.
AnalyticsServices::~AnalyticsServices() {
    Detach();
    // What the last run logged goes up now if the warehouse answers soon; else next time.
    if (uploader_ && !uploader_->CatchUp(std::chrono::seconds(3)))
        eng::Log::Warning("Analytics upload: not caught up at exit; the rest goes next time");
    uploader_.reset();
    recorder_->SetLog(nullptr);
}

void AnalyticsServices::Attach(eng::World& world) {
    Detach();
    // Detach has cleared clockOf_, so a time read during NewRun is 0.0 and not the previous
    // world's time.
    recorder_->NewRun(eng::RandomId::New128(), InstallId(world.services().prefs));
    world_ = &world;
    clockOf_ = &world;
    world.services().firebaseAnalytics = &firebase_;
    world.services().engineAnalytics = &engine_;
}

void AnalyticsServices::Detach() {
    // Makes repeated calls harmless. When a world is attached it must still exist here, since its
    // slots are written.
    if (!world_)
        return;
    world_->services().firebaseAnalytics = nullptr;
    world_->services().engineAnalytics = nullptr;
    world_ = nullptr;
    clockOf_ = nullptr;
    if (log_)
        log_->Flush();
}

std::string AnalyticsServices::InstallId(eng::PreferenceStore* prefs) const {
    if (!prefs)
        return processInstall_;
    std::string id = prefs->GetString(kInstallIdKey);
    // A missing or malformed id is replaced and written back, so later runs on this store find the
    // same one.
    if (!eng::RandomId::IsWellFormed(id)) {
        id = eng::RandomId::New128();
        prefs->SetString(kInstallIdKey, id);
    }
    return id;
}

std::string AnalyticsServices::FolderFor(const std::string& prefsPath) {
    return eng::EventLog::FolderBeside(prefsPath.empty() ? eng::DefaultPreferencePath()
                                                         : prefsPath);
}

// The remote configuration fetch of the start-up chain and its outcomes.
#include <exception>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "analytics/VantorAnalysisManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/RemoteConfig.h"

namespace {
// Times of the remote configuration are seconds of the run's real time.
std::string FormatTime(double seconds) {
    std::ostringstream text;
    // The classic locale keeps a point as decimal mark and adds no digit grouping, whatever the
    // global locale is. The stream's default of six significant digits applies: 12.5 stays "12.5",
    // but 1234567 becomes "1.23457e+06".
    text.imbue(std::locale::classic());
    text << seconds;
    return text.str();
}
}  // namespace

// Catches only what is thrown while the fetch is being started, such as a missing service.
// FetchComplete runs later and has its own handler.
void AdController::FetchFireBase() {
    try {
        FetchDataAsync();
    } catch (const std::exception& e) {
        eng::Log::Error(e.what());
    }
}

void AdController::FetchDataAsync() {
    eng::RemoteConfig& config = RemoteConfigOrThrow();
    eng::Ref<AdController> self(this);
    config.FetchAsync(0.0, [self](const eng::FetchTask& task) {
        if (self)
            self->FetchComplete(task);
    });
}

// Goes in two stages: the task's state only selects a report and a log line, then the service's
// last fetch status decides how the start-up goes on.
void AdController::FetchComplete(const eng::FetchTask& task) {
    try {
        if (task.IsCanceled()) {
            FetchReport("FETCH_CANCELED");
            eng::Log::Info("Fetch canceled.");
        } else if (task.IsFaulted()) {
            FetchReport("FETCH_ERROR");
            eng::Log::Info("Fetch encountered an error.");
        } else if (task.IsCompleted()) {
            // Tested last, so a cancelled or faulted task that also counts as completed gets its
            // own report.
            FetchReport("FETCH_COMPLETED");
            eng::Log::Info("Fetch completed successfully!");
        }
        eng::RemoteConfig& config = RemoteConfigOrThrow();
        const eng::RemoteConfigInfo& info = config.Info();
        switch (info.lastFetchStatus) {
            case eng::LastFetchStatus::Success: {
                eng::Ref<AdController> self(this);
                config.ActivateAsync([self](bool) {
                    if (!self)
                        return;
                    self->FetchReport("FETCH_COMPLETED_UNZIPPED");
                    eng::Log::Info("Remote data loaded and ready (last fetch time " +
                                   FormatTime(self->RemoteConfigOrThrow().Info().fetchTime) + ").");
                });
                FetchKeysFromFirebase();
                break;
            }
            // jsonDefaultValue is not touched on this path, so the text it already holds is the
            // one in use. Ads are initialised before the reason is looked at, as the reason only
            // affects the reports.
            case eng::LastFetchStatus::Failure:
                DeviceJsonReport("LOCAL_JSON");
                eng::Log::Info(AdConstants::Colorize("Firebase Local Json Activated", "Red", true));
                InitializeAdmob();
                if (info.lastFetchFailureReason == eng::FetchFailureReason::Throttled) {
                    FetchReport("FETCH_COMPLETED_UNZIPPING_THROTTLED");
                    eng::Log::Info("Fetch throttled until " + FormatTime(info.throttledEndTime));
                } else if (info.lastFetchFailureReason == eng::FetchFailureReason::Error) {
                    FetchReport("FETCH_COMPLETED_UNZIPPING_ERROR");
                    eng::Log::Info("Fetch failed for unknown reason");
                }
                break;
            // No outcome is known yet, so neither JSON report is made and ads are not initialised
            // from here.
            case eng::LastFetchStatus::Pending:
                FetchReport("FETCH_COMPLETED_UNZIPPED_PENDING");
                eng::Log::Info("Latest Fetch call still pending.");
                break;
        }
    } catch (const std::exception& e) {
        eng::Log::Error(e.what());
    }
}

void AdController::FetchKeysFromFirebase() {
    try {
        fetchValue = RemoteConfigOrThrow().AllValues();
        // Runs before the loop, so at this point jsonDefaultValue still has its earlier text.
        FirebaseRemoteConfigSuccess(fetchValue);
        // The first match ends the search, so the order matters when several keys fit. With a
        // configured name "device_json", the keys "device" and "device_json" both match, but
        // "device_json_2" does not, being longer than the name.
        for (const auto& [key, value] : fetchValue) {  // the service's order
            // The configured name contains the key: a published key may be a fragment of it.
            if (remoteConfigJsonVariablsName.find(key) != std::string::npos) {
                jsonDefaultValue = value.StringValue();
                break;
            }
        }
    } catch (const std::exception& e) {
        eng::Log::Error(e.what());
    }
    // These steps stand outside the try, so ads are initialised even when reading the values
    // throws or no key matches. jsonDefaultValue then keeps its earlier text.
    DeviceJsonReport("ONLINE_JSON");
    eng::Log::Info(AdConstants::Colorize("Firebase Online Json Activated", "Green", true));
    InitializeAdmob();
}

// Throws where RemoteConfigService would give null, so callers can use the reference without a
// test but need a handler around them to turn a missing service into a log line.
eng::RemoteConfig& AdController::RemoteConfigOrThrow() const {
    if (eng::RemoteConfig* config = RemoteConfigService())
        return *config;
    throw std::runtime_error("No remote configuration service in this run");
}

void AdController::FetchReport(const std::string& name) {
    // Recorded before the analytics test, so the list is complete even in a run without an
    // analytics manager.
    remoteConfigReports_.push_back(name);
    if (VantorAnalysisManager::Instance)
        VantorAnalysisManager::Instance->sendRemoteConfigAnalytics(name);
}

void AdController::DeviceJsonReport(const std::string& name) {
    // Shares the list with FetchReport, which keeps both sorts of report in the order they
    // happened; only the analytics call differs.
    remoteConfigReports_.push_back(name);
    if (VantorAnalysisManager::Instance)
        VantorAnalysisManager::Instance->sendRemoteConfigDeviceAnalytics(name);
}

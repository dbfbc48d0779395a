// The start-up chain after the probe: initialisation of the network, the first load flow, the
// delayed device report and the load queue shared by the full-screen formats.
#include <algorithm>
#include <exception>

#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "analytics/VantorAnalysisManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/adnetwork/AdNetworkClient.h"

namespace {
constexpr double kFirstLoadSpacingSeconds = 2.0;
constexpr float kDeviceReportDelaySeconds = 10.0f;
}  // namespace

// The result is used for the log line alone; the decisions further on read the state kept in
// AdConstants. With remote configuration on, this method stops after starting the fetch and does
// not initialise the network itself.
void AdController::OnInternetProcessComplete(VantorInternetAvailability::ConnectionResult result) {
    eng::Log::Info(result == VantorInternetAvailability::ConnectionResult::Working
                       ? "------Internet Available------"
                       : "------No Internet Available------");
    AdConstants::shouldShowRateMenu = AdConstants::isInternetAvaialble;
    EnsureMainThreadDispatcher();
    if (useRemoteConfig) {
        FetchFireBase();
        return;
    }
    try {
        InitializeAdmob();
    } catch (const std::exception& e) {
        eng::Log::Error(e.what());  // a malformed device profile: no ads in this run
    }
}

void AdController::InitializeAdmob() {
    // Runs first, so an exception from a malformed profile leaves everything below undone,
    // including LoadAds and with it the device report.
    ApplyDeviceProfile();
    SubscribeLowMemory();
    LoadNextSceneMethod();
    eng::adnet::AdNetworkClient* network = Network();
    if (!AdConstants::GetInternetStatus() || !network) {
        eng::Log::Info("------ ADS INITIALIZING FAILED -------");
        // Without a network there is no chain to run, so the flow is marked done and later
        // requests use the queue rules. LoadAds is still called, which keeps the device report
        // going.
        isFirstAdsFlowdone = true;
        canShowAds = true;
        LoadAds();
        return;
    }
    eng::adnet::RequestConfiguration configuration;
    configuration.testDeviceIds = {"SIMULATOR", android_TestingDeviceId};
    configuration.tagForChildDirectedTreatment =
        eng::adnet::TagForChildDirectedTreatment::Unspecified;
    // Set before Initialize, and the loads start from its completion, so the configuration is in
    // place for the first ad request made on this path.
    network->SetRequestConfiguration(configuration);
    auto post = MainThreadPoster();
    network->Initialize([post](const eng::adnet::InitializationStatus& status) {
        // The status is copied into the work, because the reference belongs to the network's call
        // and the handler runs later on the main thread.
        post([status](AdController& c) { c.HandleInitCompleteAction(status); });
    });
}

// The adapter states are logged and nothing more: an adapter that is not ready does not hold back
// LoadAds.
void AdController::HandleInitCompleteAction(const eng::adnet::InitializationStatus& status) {
    for (const auto& [name, adapter] : status.adapterStatusMap) {
        eng::Log::Info(adapter.initializationState == eng::adnet::AdapterStatus::State::Ready
                           ? "------ Adapter: " + name + " is initialized. ------"
                           : "------ Adapter: " + name + " not ready. ------");
    }
    eng::Log::Info("------ ADS INITIALIZING COMPLETED SUCCESSFULLY -------");
    LoadAds();
}

// The two coroutines are independent, so the device report is sent even where LoadingAds stops at
// once on a low-end or ad-limited device.
void AdController::LoadAds() {
    StartCoroutine(WaitAndLogAnalytics(kDeviceReportDelaySeconds));
    StartCoroutine(LoadingAds());
}

// Counted from the start, the interstitial load is asked for at 2 s and the static one at 4 s. The
// flow is marked done before the first request, so these loads follow the queue rules rather than
// the chain. Both belong to one family, so the second is not deferred if the first is still
// running. On a low-end or ad-limited device neither flag is touched here.
eng::Task AdController::LoadingAds() {
    if (AdConstants::isLowEndDevice || AdConstants::limitAds)
        co_return;
    co_await eng::WaitForSecondsRealtime(kFirstLoadSpacingSeconds);
    canShowAds = true;
    isFirstAdsFlowdone = true;
    RequestAndLoadInterstitialAd();
    co_await eng::WaitForSecondsRealtime(kFirstLoadSpacingSeconds);
    RequestAndLoadStaticlAd();
    co_await eng::WaitForSecondsRealtime(kFirstLoadSpacingSeconds);
}

eng::Task AdController::WaitAndLogAnalytics(float delay) {
    co_await eng::WaitForSecondsRealtime(delay);
    // Counted before the manager is looked up, so the number covers reports that had nowhere to
    // go.
    ++deviceReports_;
    VantorAnalysisManager* analytics = VantorAnalysisManager::Instance;
    if (!analytics)
        co_return;
    analytics->DeviceSettings(DeviceSettingName(deviceSettingMode));
    // The graphics memory check needs both strings; with either one empty, just the setting name
    // is reported.
    if (!deviceModel.empty() && !deviceGraphicsMemory.empty())
        analytics->checkGraphicMemory(deviceModel, deviceGraphicsMemory);
}

const char* AdController::DeviceSettingName(DeviceSetting setting) {
    switch (setting) {
        case DeviceSetting::NONE:
            return "NONE";
        case DeviceSetting::Device_8_1:
            return "Device_8_1";
        case DeviceSetting::Device_8_1_LoWMemory:
            return "Device_8_1_LoWMemory";
        case DeviceSetting::LowMemory:
            return "LowMemory";
        case DeviceSetting::LowGraphicMemory:
            return "LowGraphicMemory";
        case DeviceSetting::LowBattery:
            return "LowBattery";
        case DeviceSetting::TrimMemory:
            return "TrimMemory";
    }
    // Reached by a value outside the enumeration. The switch has no default, so a compiler can
    // warn when a new member lacks a name.
    return "";
}

// --- Load queue ------------------------------------------------------------------------------

bool AdController::Queued(AdType type) const {
    return std::find(methodstobeloaded.begin(), methodstobeloaded.end(), type) !=
           methodstobeloaded.end();
}

// Removing the first match is enough, because AdmitOrDefer does not add a type that is already
// queued. A type that is not in the queue is ignored.
void AdController::TakeOffQueue(AdType type) {
    auto it = std::find(methodstobeloaded.begin(), methodstobeloaded.end(), type);
    if (it != methodstobeloaded.end())
        methodstobeloaded.erase(it);
}

// Keeps the two families from loading at the same time, while kinds of one family do not block
// each other. For example, REWARDED asked for during a static load is queued and gets false;
// asking again leaves a single entry. Types other than STATIC and INTERSTITIAL are treated as the
// rewarded family.
bool AdController::AdmitOrDefer(AdType type) {
    if (!isFirstAdsFlowdone)
        return true;  // the first load flow chains its loads instead of queueing
    const bool interstitialFamily = type == AdType::STATIC || type == AdType::INTERSTITIAL;
    const bool otherFamilyLoading =
        interstitialFamily ? isRewardedAdBeingRequested || isRewardedInterstitialAdBeingRequested
                           : isStaticAdBeingRequested || isInterstitialAdBeingRequested;
    if (otherFamilyLoading) {
        if (!Queued(type))
            methodstobeloaded.push_back(type);
        return false;
    }
    // The load about to start also answers an earlier queued request, so leaving the entry would
    // load the same kind a second time at the next release.
    TakeOffQueue(type);
    return true;
}

// The order is fixed here, static before interstitial, whatever order they were queued in. Callers
// must make sure that no rewarded-family load is still running.
void AdController::ReleaseAfterRewardedFamilyLoad() {
    if (Queued(AdType::STATIC)) {
        TakeOffQueue(AdType::STATIC);
        RequestAndLoadStaticlAd();
    }
    if (Queued(AdType::INTERSTITIAL)) {
        TakeOffQueue(AdType::INTERSTITIAL);
        RequestAndLoadInterstitialAd();
    }
}

void AdController::ReleaseAfterInterstitialFamilyLoad() {
    // The rewarded-family loads that waited behind this one start now, as the mirror rule
    // does for the interstitial family: a player who asked for a rewarded ad meanwhile is
    // still watching its count-down and would otherwise find nothing loaded at its end. A
    // kind whose ad is on screen only leaves the queue: its request leaves that ad alone.
    for (AdType type : {AdType::REWARDED, AdType::REWARDED_INTERSTITIAL}) {
        // The loop walks a fixed list rather than the queue, so the erase, and any push by a load
        // that is deferred again, cannot invalidate its iterators.
        if (Queued(type)) {
            TakeOffQueue(type);
            LoadAd(type);
        }
    }
}

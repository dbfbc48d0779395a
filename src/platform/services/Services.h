#pragma once

#include <functional>
#include <string>

namespace eng {

class PreferenceStore;
class AudioDevice;
class HttpClient;
class NetworkReachability;
class DeviceInfo;
class RemoteConfig;
namespace adnet {
class AdNetworkClient;
}
class FirebaseAnalyticsClient;
class EngineAnalyticsClient;
class InstalledApps;

// The platform services a world reaches. The app's service kit for the way of running
// (desktop, headless, screenshot, tests) owns them and fills these in; a service that a way
// of running does not have is null (or, for the analytics back ends, absent), and the code
// that uses it checks.
struct Services {
    PreferenceStore* prefs = nullptr;
    AudioDevice* audio = nullptr;
    // Opens a web address in the system's browser; only http and https are passed on.
    std::function<void(const std::string&)> openUrl;
    std::function<void()> quit;

    // --- The framework's services ----------------------------------------------------------
    HttpClient* http = nullptr;                   // GET with a timeout, answered on the main thread
    NetworkReachability* reachability = nullptr;  // whether the internet can be reached
    DeviceInfo* device = nullptr;                 // memory, battery, system text
    RemoteConfig* remoteConfig = nullptr;         // switches and the device profile
    adnet::AdNetworkClient* adNetwork = nullptr;  // the (simulated) advertisement network
    InstalledApps* installedApps = nullptr;       // the other apps on the device (promotions)
    // The two analytics back ends: named events with ordered parameters, and the engine's
    // events with a dictionary. Null in runs that send no events.
    FirebaseAnalyticsClient* firebaseAnalytics = nullptr;
    EngineAnalyticsClient* engineAnalytics = nullptr;
};

}  // namespace eng

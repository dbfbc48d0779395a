#pragma once

#include <functional>
#include <string>

namespace eng {

class PreferenceStore;
class AudioDevice;
class FirebaseAnalyticsClient;
class EngineAnalyticsClient;

// The platform services a world reaches: the app fills them in (desktop or headless).
struct Services {
    PreferenceStore* prefs = nullptr;
    AudioDevice* audio = nullptr;
    // Opens a web address in the system's browser; only http and https are passed on.
    std::function<void(const std::string&)> openUrl;
    std::function<void()> quit;
    // The two analytics back ends; absent in runs that send no events.
    FirebaseAnalyticsClient* firebaseAnalytics = nullptr;
    EngineAnalyticsClient* engineAnalytics = nullptr;
};

}  // namespace eng

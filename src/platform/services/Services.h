#pragma once

#include <functional>
#include <string>

namespace eng {

class PreferenceStore;
class AudioDevice;

// The platform services a world reaches: the app fills them in (desktop or headless).
struct Services {
    PreferenceStore* prefs = nullptr;
    AudioDevice* audio = nullptr;
    // Opens a web address in the system's browser; only http and https are passed on.
    std::function<void(const std::string&)> openUrl;
    std::function<void()> quit;
};

}  // namespace eng

#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/services/adnetwork/AdFormat.h"
#include "platform/services/adnetwork/AdTypes.h"

namespace eng::adnet {

// How the simulated network answers for one ad unit.
struct AdUnitBehaviour {
    bool fill = true;
    double latencySeconds = 1.0;  // real time from a load to its answer
    bool showFails = false;
    AdValue paid{1234, "USD", PrecisionType::Precise};  // per impression
    std::string adapterClassName = "SimulatedAdapter";  // serves the unit's ads
    Reward reward{"coins", 1.0};
    double rewardSeconds = 5.0;  // watching time after which a rewarded kind pays
};

// One unit the network knows: the format it serves and how it behaves.
struct AdUnitSetting {
    AdFormat format = AdFormat::Banner;
    AdUnitBehaviour behaviour;
};

// A settings file that cannot be used: the message names the file and the place in it.
class AdSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the simulated network is set up with: how long initialisation takes, the adapters it
// reports and the units it serves. Read from a JSON file:
//   {"initializationSeconds": 0.2, "fullScreenTakesFocus": true,
//    "adapters": {"SimulatedAdapter": {"ready": true, "description": "...", "latencyMillis": 0}},
//    "defaults": {<behaviour>},
//    "units": {"sim-banner": {"format": "banner", <behaviour>}, ...}}
// where <behaviour> holds any of "fill" (bool), "latencySeconds", "showFails" (bool),
// "paid": {"micros", "currency", "precision"}, "adapter" (class name), "reward":
// {"type", "amount"}, "rewardSeconds"; a unit's values override the defaults. Every key is
// optional; unknown keys and wrong values are errors.
struct AdNetworkSettings {
    double initializationSeconds = 0.2;
    // A full-screen ad on screen takes the game's focus, as a phone's ad screen does.
    bool fullScreenTakesFocus = true;
    std::map<std::string, AdapterStatus> adapters;
    AdUnitBehaviour defaults;
    std::map<std::string, AdUnitSetting> units;

    // The built-in set-up: one ready "SimulatedAdapter" and the game's units "sim-banner",
    // "sim-native-banner", "sim-static", "sim-interstitial", "sim-rewarded",
    // "sim-rewarded-interstitial" and "sim-app-open" with the default behaviour.
    static AdNetworkSettings Defaults();
    // The built-in set-up changed by the file. Throws AdSettingsError.
    static AdNetworkSettings LoadFile(const std::string& path);
    static AdNetworkSettings FromJson(const nlohmann::json& doc, const std::string& file);
    // The file under the data folder the app reads when it is not told another.
    static std::string DefaultPath();

    const AdUnitSetting* Find(const std::string& adUnitId) const;
};

}  // namespace eng::adnet

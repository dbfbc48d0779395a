#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng::adnet {

// The small values the ad network hands over with its callbacks and takes with its
// configuration calls.

// Where a banner view sits on the screen.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

enum class ScreenOrientation { Portrait, Landscape };

// Why a load or a show failed.
struct AdError {
    // Codes as the network reports them.
    static constexpr int kInternalError = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNetworkError = 2;
    static constexpr int kNoFill = 3;
    static constexpr int kShowFailed = 4;
    static constexpr int kAlreadyUsed = 5;
    static constexpr int kNotReady = 6;

    int code = kInternalError;
    std::string message;
};

// How exact the revenue of a paid impression is.
enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
// "Unknown", "Estimated", "PublisherProvided", "Precise".
const char* PrecisionName(PrecisionType precision);
std::optional<PrecisionType> ParsePrecision(const std::string& name);

// The revenue of one paid impression.
struct AdValue {
    long long valueMicros = 0;  // millionths of the currency unit
    std::string currencyCode;
    PrecisionType precision = PrecisionType::Unknown;
};

// What a rewarded ad pays once it has been watched long enough.
struct Reward {
    std::string type;
    double amount = 0.0;
};

// Which ad source served an ad.
struct ResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;
};

// One mediation adapter's state after initialisation.
struct AdapterStatus {
    enum class State { NotReady, Ready };
    State initializationState = State::NotReady;
    std::string description;
    int latencyMillis = 0;
};

// The answer of the network's initialisation: adapter class name -> status.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapterStatusMap;
};

enum class TagForChildDirectedTreatment { Unspecified, False, True };

// Settings that hold for every request from the moment they are installed.
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
    TagForChildDirectedTreatment tagForChildDirectedTreatment =
        TagForChildDirectedTreatment::Unspecified;
};

// One ad request. The game's requests carry no keywords, extras or content settings;
// the builder keeps the shape callers expect.
struct AdRequest {
    class Builder {
    public:
        AdRequest Build() const { return {}; }
    };
};

}  // namespace eng::adnet

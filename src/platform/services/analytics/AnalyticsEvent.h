#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// One parameter of an analytics event: a name with a text or a double value. Both back ends
// keep parameters in the order they were given.
struct AnalyticsParam {
    std::string name;
    std::variant<std::string, double> value;

    bool operator==(const AnalyticsParam&) const = default;
};

// An event as both back ends log it: one JSON line per event,
//   {"id":"<run>-<seq>","run":"<run>","seq":N,"t":<run seconds>,"wall":<unix ms>,
//    "backend":"firebase","name":"...","params":[{"name":"...","text":"..."},
//                                              {"name":"...","double":1.5}]}
// so a reader restores the parameters in their order and with their types.
struct AnalyticsEvent {
    std::string run;
    std::uint64_t seq = 0;
    double time = 0.0;        // real time of the run, seconds
    std::int64_t wallMs = 0;  // wall clock at sending, milliseconds since the Unix epoch
    std::string backend;      // "firebase" or "engine"
    std::string name;
    std::vector<AnalyticsParam> params;

    std::string Id() const { return run + "-" + std::to_string(seq); }
    // A text parameter's value, a double written as the "C" locale's shortest round trip.
    std::optional<std::string> ParamText(const std::string& param) const;

    std::string ToJsonLine() const;  // without the newline
    // Null (and `*error` says why) for a line that is not an event of this shape.
    static std::optional<AnalyticsEvent> FromJsonLine(const std::string& line, std::string* error);
};

}  // namespace eng

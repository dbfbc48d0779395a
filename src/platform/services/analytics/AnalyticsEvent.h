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
//   {"id":"<run>-<seq>","install":"<install>","run":"<run>","seq":N,"t":<run seconds>,"wall":<unix
//   ms>,
//    "backend":"firebase","name":"...","params":[{"name":"...","text":"..."},
//                                              {"name":"...","double":1.5}]}
// so a reader restores the parameters in their order and with their types. The install id is
// random, made once and kept in the preference store; the run id is random, made at every
// launch and relaunch; seq counts from 1 within a run. So an id is never given twice, by one
// install or by two. Lines written before the install id existed read with it empty.
struct AnalyticsEvent {
    std::string install;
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
    void AppendJsonLine(std::string& out) const;
    // Null (and `*error` says why) for a line that is not an event of this shape. The line
    // as ToJsonLine writes it is read directly; any other JSON of the same shape (fields in
    // another order, escapes, spaces) through the JSON parser.
    static std::optional<AnalyticsEvent> FromJsonLine(const std::string& line, std::string* error);
};

}  // namespace eng

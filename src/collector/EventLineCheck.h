#pragma once

#include <string>
#include <string_view>

namespace collector {

// Why a line was refused: a short, fixed kind (a metrics label) and a text for the game.
struct Refusal {
    std::string kind;  // "not_json", "too_long", "bad_field", "limit"
    std::string text;
};

// One line the collector keeps: the warehouse row it becomes and whom it is counted for.
struct CheckedLine {
    std::string backend;  // "firebase" or "engine": the table
    std::string install;  // the install id, or the run's when the line has none
    std::string row;      // a JSONEachRow row of the back end's table, without the newline
};

// Checks one event line as the game logs it (see AnalyticsEvent): valid JSON of at most
// kMaxLineBytes, the fields and types of the line, an id made of its run and sequence, an
// install id of 32 lowercase hex digits when present, and, for the Firebase-shaped back end,
// the service's limits on names and parameters. Fields it does not know are ignored.
class EventLineCheck {
public:
    static constexpr std::size_t kMaxLineBytes = 8 * 1024;
    static constexpr std::size_t kMaxRunLength = 64;

    // True and `out` filled for a line to keep; false and `why` filled for one to refuse.
    static bool Check(std::string_view line, CheckedLine& out, Refusal& why);
};

}  // namespace collector

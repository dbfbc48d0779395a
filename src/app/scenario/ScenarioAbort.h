#pragma once

#include <stdexcept>
#include <string>

// Ends a scenario run early: an expectation that did not hold (exit 1), or a line that cannot
// run at all (exit 2). The message is what was found instead, or why the line cannot run.
class ScenarioAbort : public std::runtime_error {
public:
    enum class Kind { ExpectationFailed, CannotRun };

    ScenarioAbort(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}

    static ScenarioAbort Failed(const std::string& found) {
        return {Kind::ExpectationFailed, found};
    }
    static ScenarioAbort CannotRun(const std::string& why) { return {Kind::CannotRun, why}; }

    Kind kind() const { return kind_; }
    int exitCode() const { return kind_ == Kind::ExpectationFailed ? 1 : 2; }

private:
    Kind kind_;
};

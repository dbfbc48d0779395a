/*
 * Converts the words of a script line into checked values for the command handlers. Int and Number
 * wrap the parsers, and NonNegative and CarIndex add a range check on top of them. Each one either
 * returns a usable value or throws CannotRun, so callers need no error path of their own.
 */
#include "app/scenario/ScenarioArgs.h"

#include <optional>

#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioValues.h"
#include "game/CarManager.h"

int ScenarioArgs::Int(const std::string& text, const char* what) {
    if (std::optional<int> v = ScenarioValues::ParseInt(text))
        return *v;
    throw ScenarioAbort::CannotRun(std::string(what) + " must be a whole number, not " +
                                   ScenarioValues::Quote(text));
}

double ScenarioArgs::Number(const std::string& text, const char* what) {
    if (std::optional<double> v = ScenarioValues::ParseNumber(text))
        return *v;
    throw ScenarioAbort::CannotRun(std::string(what) + " must be a number, not " +
                                   ScenarioValues::Quote(text));
}

// Text that is not a number already throws inside Number, so only the sign is left to check; 0
// passes.
double ScenarioArgs::NonNegative(const std::string& text, const char* what) {
    const double value = Number(text, what);
    if (value < 0)
        throw ScenarioAbort::CannotRun(std::string(what) + " must not be negative");
    return value;
}

// Returns true for the first word and false for the second, so the order in which a caller passes
// them sets the meaning. Anything else throws, including a different letter case.
bool ScenarioArgs::Choice(const std::string& text, const char* yes, const char* no) {
    if (text == yes)
        return true;
    if (text == no)
        return false;
    throw ScenarioAbort::CannotRun("expected " + std::string(yes) + " or " + no + ", not " +
                                   ScenarioValues::Quote(text));
}

// The result can be used as a zero-based index below kCarCount. It says nothing about whether that
// car is alive, which callers look up separately.
int ScenarioArgs::CarIndex(const std::string& text) {
    const int index = Int(text, "the car index");
    if (index < 0 || index >= CarManager::kCarCount)
        throw ScenarioAbort::CannotRun("no car " + text + " (cars are 0 to " +
                                       std::to_string(CarManager::kCarCount - 1) + ")");
    return index;
}

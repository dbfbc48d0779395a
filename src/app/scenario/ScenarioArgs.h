#pragma once

#include <string>

// Reads the arguments of a scenario line; a value that does not read throws ScenarioAbort
// (cannot run) naming the parameter and the value.
class ScenarioArgs {
public:
    static int Int(const std::string& text, const char* what);
    static double Number(const std::string& text, const char* what);
    // A number of 0 or more.
    static double NonNegative(const std::string& text, const char* what);
    // True for `yes`, false for `no`.
    static bool Choice(const std::string& text, const char* yes, const char* no);
    // A car index of the town (0 to CarManager::kCarCount - 1).
    static int CarIndex(const std::string& text);
};

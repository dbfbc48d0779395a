#pragma once

#include <optional>
#include <string>

#include "platform/prefs/PreferenceStore.h"

// Reading and writing the values of scenario lines and messages, always in the "C" format.
class ScenarioValues {
public:
    // The whole text must be the number; nothing otherwise.
    static std::optional<int> ParseInt(const std::string& text);
    static std::optional<double> ParseNumber(const std::string& text);
    static std::optional<eng::PreferenceStore::Type> ParseType(const std::string& text);

    // The shortest text that reads back as the same float.
    static std::string FormatFloat(double value);
    // In double quotes, with line breaks, quotes and backslashes escaped as scripts write them.
    static std::string Quote(const std::string& text);
    static const char* TypeName(eng::PreferenceStore::Type type);
    // "int 2999", "float 0.5", "string \"Ann\"", or "no key".
    static std::string DescribePref(const eng::PreferenceStore& store, const std::string& key);
};

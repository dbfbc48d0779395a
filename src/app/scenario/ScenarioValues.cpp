/*
 * Converts between script words and typed values, and words values for messages. The parsers
 * return nothing on bad input and leave the reaction to the caller. Numbers go through from_chars
 * and to_chars, so the machine's locale cannot change how a script reads or a message looks.
 */
#include "app/scenario/ScenarioValues.h"

#include <charconv>
#include <cmath>

std::optional<int> ScenarioValues::ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over: "+7"
    // gives 7.
    if (begin != end && *begin == '+')
        ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // Requiring `ptr` to reach the end refuses "12a" and "3.0"; a value beyond the range of int
    // fails through `ec`.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<double> ScenarioValues::ParseNumber(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    if (begin != end && *begin == '+')
        ++begin;
    // from_chars ignores the locale. Infinities and NaN have no use in a script.
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // "1e3" reads as 1000, while "0x10" stops at the x and is refused.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<eng::PreferenceStore::Type> ScenarioValues::ParseType(const std::string& text) {
    using Type = eng::PreferenceStore::Type;
    if (text == "int")
        return Type::Int;
    if (text == "float")
        return Type::Float;
    if (text == "string")
        return Type::String;
    return std::nullopt;
}

std::string ScenarioValues::FormatFloat(double value) {
    char buffer[64];
    // Narrowing first keeps the text short: a float 0.1 widened to double would otherwise print as
    // 0.10000000149011612.
    const float f = static_cast<float>(value);
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("?");
}

// Escapes the same three characters ReadQuoted in ScenarioScript.cpp unescapes, so a quoted value
// can be pasted into a script line.
std::string ScenarioValues::Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

const char* ScenarioValues::TypeName(eng::PreferenceStore::Type type) {
    switch (type) {
        case eng::PreferenceStore::Type::Int:
            return "int";
        case eng::PreferenceStore::Type::Float:
            return "float";
        case eng::PreferenceStore::Type::String:
            return "string";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

std::string ScenarioValues::DescribePref(const eng::PreferenceStore& store,
                                         const std::string& key) {
    // The stored type is asked first, so the getter called below matches what the key holds.
    const std::optional<eng::PreferenceStore::Type> type = store.TypeOf(key);
    if (!type)
        return "no key";
    switch (*type) {
        case eng::PreferenceStore::Type::Int:
            return "int " + std::to_string(store.GetInt(key));
        case eng::PreferenceStore::Type::Float:
            return "float " + FormatFloat(store.GetFloat(key));
        case eng::PreferenceStore::Type::String:
            return "string " + Quote(store.GetString(key));
    }
    return "no key";
}

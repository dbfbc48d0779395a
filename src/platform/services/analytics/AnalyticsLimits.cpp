#include "platform/services/analytics/AnalyticsLimits.h"

namespace eng {

namespace {

// The service's names are ASCII: letters, digits and underscores (no locale's idea of them).
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsLetterOrDigit(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9');
}

// Why the service would refuse `name` as an event or parameter name, or empty.
std::string NameProblem(const std::string& name) {
    if (name.empty())
        return "is empty";
    if (name.size() > AnalyticsLimits::kMaxNameLength)
        return "is longer than 40 characters";
    if (!IsLetter(name[0]))
        return "does not start with a letter";
    for (char c : name)
        if (!IsLetterOrDigit(c) && c != '_')
            return "holds a character other than letters, digits and underscores";
    for (const char* prefix : {"firebase_", "google_", "ga_"})
        if (name.rfind(prefix, 0) == 0)
            return std::string("starts with the reserved prefix \"") + prefix + "\"";
    return "";
}

// Characters of a UTF-8 text (its bytes that do not continue a character).
size_t Characters(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

}  // namespace

std::vector<std::string> AnalyticsLimits::Check(const std::string& name,
                                                const std::vector<AnalyticsParam>& params) {
    std::vector<std::string> problems;
    if (auto why = NameProblem(name); !why.empty())
        problems.push_back("the event name \"" + name + "\" " + why + ": the event is dropped");
    if (params.size() > kMaxParams)
        problems.push_back(std::to_string(params.size()) +
                           " parameters: those after the 25th are dropped");
    for (const auto& param : params) {
        if (auto why = NameProblem(param.name); !why.empty())
            problems.push_back("the parameter name \"" + param.name + "\" " + why +
                               ": the parameter is dropped");
        if (const auto* text = std::get_if<std::string>(&param.value);
            text && Characters(*text) > kMaxTextLength)
            problems.push_back("the value of \"" + param.name +
                               "\" is longer than 100 characters: it is cut");
    }
    return problems;
}

}  // namespace eng

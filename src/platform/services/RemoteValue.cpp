/*
 * Parses the text afresh on each call and keeps no result. The number readers accept a value only
 * when the parse uses up the whole text.
 */
#include "platform/services/RemoteValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace eng {

bool RemoteValue::BooleanValue() const {
    std::string t = text_;
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "true" || t == "1" || t == "yes" || t == "y" || t == "on";
}

double RemoteValue::DoubleValue() const {
    double v = 0.0;
    const char* end = text_.data() + text_.size();
    const auto [ptr, ec] = std::from_chars(text_.data(), end, v);
    // Parsing stops at the first character that does not fit, so "12abc" gives 0, not 12.
    return ec == std::errc() && ptr == end ? v : 0.0;
}

long long RemoteValue::LongValue() const {
    long long v = 0;
    const char* end = text_.data() + text_.size();
    const auto [ptr, ec] = std::from_chars(text_.data(), end, v);
    // A fraction stops at its point, so "1.5" reads as 0 here.
    return ec == std::errc() && ptr == end ? v : 0;
}

}  // namespace eng

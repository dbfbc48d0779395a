#include "game/NumberText.h"

#include <charconv>
#include <limits>
#include <string>

namespace {
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
}  // namespace

std::string NumberText::General(float value) {
    // The fewest digits that read back as the same float; fixed notation unless the decimal
    // exponent is below -4 or reaches the nine digits a float can need.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string s(buf, res.ptr);
    const auto e = s.find('e');
    if (e == std::string::npos)
        return s;  // inf, nan
    const char* digits = s.data() + e + 1;
    if (*digits == '+')
        ++digits;
    int exponent = 0;
    std::from_chars(digits, s.data() + s.size(), exponent);
    if (exponent < -4 || exponent >= 9) {
        s[e] = 'E';  // written "1E+09", not "1e+09"
        return s;
    }
    res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

NumberText::ParseResult NumberText::ParseInt32(const std::string& text, int& out) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsWhite(text[begin]))
        ++begin;
    while (end > begin && IsWhite(text[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    if (begin == end)
        return ParseResult::Invalid;
    // Accumulate towards the negative side, which holds the largest magnitude.
    long long value = 0;
    bool overflow = false;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return ParseResult::Invalid;
        if (!overflow) {
            value = value * 10 + (c - '0');
            overflow = value > static_cast<long long>(std::numeric_limits<int>::max()) + 1;
        }
    }
    if (negative)
        value = -value;
    if (overflow || value > std::numeric_limits<int>::max() ||
        value < std::numeric_limits<int>::min())
        return ParseResult::OutOfRange;
    out = static_cast<int>(value);
    return ParseResult::Ok;
}

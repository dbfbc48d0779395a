#include "game/NumberText.h"

#include <charconv>
#include <limits>

namespace {
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
}  // namespace

std::string NumberText::General(float value) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string s(buf, res.ptr);
    // The exponent is written "E+07", not "e+07".
    if (const auto e = s.find('e'); e != std::string::npos)
        s[e] = 'E';
    return s;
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

// Feeds arbitrary text to the parser of the negotiation's offer field and checks its answer
// against the standard library's reading of the same digits.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "game/NumberText.h"

namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string typed(reinterpret_cast<const char*>(data), size);
    int offer = 12345;
    const NumberText::ParseResult result = NumberText::ParseInt32(typed, offer);

    // The reference: white space trimmed, a '+' before a digit dropped (from_chars takes
    // none), then the whole rest must be one decimal number.
    size_t begin = 0, end = typed.size();
    while (begin < end && IsWhite(typed[begin]))
        ++begin;
    while (end > begin && IsWhite(typed[end - 1]))
        --end;
    if (end - begin >= 2 && typed[begin] == '+' && typed[begin + 1] >= '0' &&
        typed[begin + 1] <= '9')
        ++begin;
    long long value = 0;
    const char* first = typed.data() + begin;
    const char* last = typed.data() + end;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    const bool whole = begin < end && ptr == last;
    const bool fits = ec == std::errc() && value >= std::numeric_limits<int>::min() &&
                      value <= std::numeric_limits<int>::max();

    switch (result) {
        case NumberText::ParseResult::Ok:
            if (!whole || !fits || offer != value)
                std::abort();
            break;
        case NumberText::ParseResult::OutOfRange:
            if (!whole || fits || offer != 12345)
                std::abort();
            break;
        case NumberText::ParseResult::Invalid:
            if (whole || offer != 12345)
                std::abort();
            break;
    }
    return 0;
}

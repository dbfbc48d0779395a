/*
 * Draws 16 random bytes, writes them as hex text, and checks whether a given text has that form.
 */
#include "platform/services/analytics/RandomId.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <random>

namespace eng {

std::string RandomId::New128() {
    std::uint8_t bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        // May deliver fewer bytes than asked for, or be interrupted by a signal; both lead to
        // another round for the rest.
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
    if (got < sizeof bytes) {
        // A kernel without getrandom: the library's non-deterministic source.
        std::random_device device;
        // Fills all 16 bytes anew, including those already drawn.
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(device());
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(32, '0');
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        // High half first: the byte 0xa7 becomes "a7".
        text[2 * i] = kHex[bytes[i] >> 4];
        text[2 * i + 1] = kHex[bytes[i] & 0x0f];
    }
    return text;
}

bool RandomId::IsWellFormed(const std::string& text) {
    if (text.size() != 32)
        return false;
    // Upper-case digits are refused, as New128 writes none.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

}  // namespace eng

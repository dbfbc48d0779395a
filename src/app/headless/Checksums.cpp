/*
 * Computes two checksums that can be continued from buffer to buffer: CRC-32 through a 256-entry
 * lookup table built on first use, and Adler-32 as two sums kept below 65521.
 */
#include "app/headless/Checksums.h"

#include <array>

namespace {

// Entry n is what the CRC register becomes after the byte n is shifted out low bit first, so Crc32
// does eight bit steps with one lookup.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

std::uint32_t Checksums::Crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    static const auto table = MakeCrcTable();
    // Undoes the inversion the previous call ended with, so chained calls continue one register; a
    // starting crc of 0 becomes all ones.
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Checksums::Adler32(std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
    constexpr std::uint32_t kMod = 65521;
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
    constexpr std::size_t kRun = 5552;
    // A new Adler-32 stream starts from 1, not 0: that gives a = 1 and b = 0.
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (size > 0) {
        const std::size_t n = size < kRun ? size : kRun;
        for (std::size_t i = 0; i < n; ++i) {
            a += data[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
        data += n;
        size -= n;
    }
    return (b << 16) | a;
}

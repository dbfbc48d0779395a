#pragma once

#include <cstddef>
#include <cstdint>

// The two checksums of the PNG format: CRC-32 of each chunk and Adler-32 of the zlib stream.
class Checksums {
public:
    // Continue a running value with more bytes: Crc32(Crc32(0, a), b) == Crc32(0, a + b).
    static std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size);
    static std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* data, std::size_t size);
};

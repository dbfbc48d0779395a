/*
 * Builds a PNG in memory and writes it out in one go. Encode puts a filter byte before each row,
 * wraps the rows in a zlib stream of stored blocks and emits the signature followed by the IHDR,
 * IDAT and IEND chunks. The chunk and stream helpers append to byte vectors and add the checksums
 * that readers verify. Write saves those bytes to a file, replacing what was there.
 */
#include "app/headless/PngWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/headless/Checksums.h"

namespace {

// High byte first, the order PNG uses for sizes, chunk lengths and CRCs, and zlib for its
// Adler-32.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // Remembered because the CRC runs from the type to the end of the data and leaves out the
    // length just written.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Checksums::Crc32(0, out.data() + typeAt, data.size() + 4));
}

// A zlib stream of stored blocks (each at most 65535 bytes).
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z;
    // Room for the data, five header bytes for each block, and a margin for the last block, the
    // stream header and the checksum.
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    z.push_back(0x78);  // deflate, 32K window
    z.push_back(0x01);  // no preset dictionary; (0x78 << 8 | 0x01) is a multiple of 31
    std::size_t at = 0;
    // The body runs at least once, so empty input still yields the final block a valid stream
    // needs.
    do {
        // 70000 bytes become a block of 65535 and a last one of 4465.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
        // The length and its complement go low byte first, so PutU32's order cannot be used: a
        // length of 5 is written as 05 00 FA FF.
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    PutU32(z, Checksums::Adler32(1, raw.data(), raw.size()));
    return z;
}

}  // namespace

// Relies on the image holding width * height * channels bytes; the size is not checked, and a
// shorter buffer would be read past its end.
std::vector<std::uint8_t> PngWriter::Encode(const PngImage& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.channels;
    // Each row starts with its filter byte (0: none).
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(image.width));
    PutU32(header, static_cast<std::uint32_t>(image.height));
    header.push_back(8);                            // bits per channel
    // Any channel count other than 4 is labelled RGB, so the caller must pass 3 or 4.
    header.push_back(image.channels == 4 ? 6 : 2);  // RGBA or RGB
    header.push_back(0);                            // deflate
    header.push_back(0);                            // adaptive filtering
    header.push_back(0);                            // not interlaced
    PutChunk(out, "IHDR", header);
    // All image data goes into a single IDAT chunk, however many stored blocks it holds.
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", {});
    return out;
}

bool PngWriter::Write(const std::string& path, const PngImage& image, std::string* error) {
    const std::vector<std::uint8_t> bytes = Encode(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    // One test serves both failures: a file that did not open skips the write and arrives here
    // already in a failed state.
    if (!file) {
        if (error)
            *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

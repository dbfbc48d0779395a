/*
 * Decodes a PNG held in memory in three passes. Decode walks the chunks, checking each CRC, takes
 * the size and channels from IHDR and joins the IDAT data into one zlib stream. Inflate then
 * unpacks the stored blocks of that stream and checks its Adler-32, and Unfilter turns the
 * filtered rows into pixels. The first fault found ends the decoding with its reason, and no
 * partial image is returned. Read only loads the file and passes its bytes to Decode.
 */
#include "app/headless/PngReader.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/headless/Checksums.h"

namespace {

// Big-endian, as PNG and the zlib trailer store numbers; the caller must have made sure that four
// bytes are there.
std::uint32_t GetU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

std::optional<PngImage> Fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return std::nullopt;
}

// The bytes of a zlib stream made of stored blocks.
bool Inflate(const std::vector<std::uint8_t>& z, std::vector<std::uint8_t>& out, std::string& why) {
    // Six bytes are the two-byte header plus the four-byte checksum. The low four bits must be 8
    // (deflate), and the header read as one number must divide by 31: 0x7801 is 30721 = 31 * 991.
    if (z.size() < 6 || (z[0] & 0x0F) != 8 || ((z[0] << 8) | z[1]) % 31 != 0) {
        why = "not a zlib stream";
        return false;
    }
    std::size_t at = 2;
    bool last = false;
    while (!last) {
        // A stored block starts with one byte of flags and two 16-bit numbers, five bytes in all.
        if (at + 5 > z.size()) {
            why = "zlib stream cut short";
            return false;
        }
        last = z[at] & 1;
        if (((z[at] >> 1) & 3) != 0) {
            why = "compressed deflate block (only stored blocks are read)";
            return false;
        }
        // Deflate stores these low byte first, unlike the big-endian numbers around them. The
        // second is the complement of the first: a length of 5 goes with 0xFFFA.
        const std::size_t len = z[at + 1] | (z[at + 2] << 8);
        const std::size_t nlen = z[at + 3] | (z[at + 4] << 8);
        if ((len ^ 0xFFFF) != nlen) {
            why = "bad stored block length";
            return false;
        }
        at += 5;
        // Must come before the copy, since the length is taken from the file and could point past
        // the end of z.
        if (at + len > z.size()) {
            why = "zlib stream cut short";
            return false;
        }
        out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(at),
                   z.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    }
    // The checksum covers the unpacked bytes, not the stream, and starts from 1.
    if (at + 4 > z.size() || GetU32(&z[at]) != Checksums::Adler32(1, out.data(), out.size())) {
        why = "bad Adler-32";
        return false;
    }
    return true;
}

// Picks whichever of left, up and upper left is closest to a + b - c. For a = 10, b = 20, c = 12
// the estimate is 18, with distances 8, 2 and 6, so b wins. Ties go to a, then b; another order
// would decode different pixels.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Works top to bottom and left to right because each prediction reads bytes that are already
// decoded, in the same row and in the row above.
bool Unfilter(const std::vector<std::uint8_t>& raw, PngImage& image, std::string& why) {
    const std::size_t bpp = image.channels;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * bpp;
    // Each row carries one filter byte before its pixels: 2 x 3 RGB needs (6 + 1) * 3 = 21 bytes.
    // The exact match is what keeps the indexing below inside raw.
    if (raw.size() != (rowBytes + 1) * image.height) {
        why = "image data has the wrong size";
        return false;
    }
    image.pixels.assign(rowBytes * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t filter = raw[y * (rowBytes + 1)];
        const std::uint8_t* in = &raw[y * (rowBytes + 1) + 1];
        std::uint8_t* row = &image.pixels[y * rowBytes];
        const std::uint8_t* up = y > 0 ? row - rowBytes : nullptr;
        for (std::size_t x = 0; x < rowBytes; ++x) {
            // Going back bpp bytes reaches the same channel of the pixel to the left. Neighbours
            // outside the image count as 0.
            const int a = x >= bpp ? row[x - bpp] : 0;
            const int b = up ? up[x] : 0;
            const int c = (up && x >= bpp) ? up[x - bpp] : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = Paeth(a, b, c);
                    break;
                default:
                    why = "unknown row filter";
                    return false;
            }
            // The sum wraps modulo 256, as the filters require: 250 + 10 gives 4.
            row[x] = static_cast<std::uint8_t>(in[x] + predicted);
        }
    }
    return true;
}

}  // namespace

std::optional<PngImage> PngReader::Decode(const std::vector<std::uint8_t>& bytes,
                                          std::string* error) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return Fail(error, "not a PNG file");
    PngImage image;
    bool haveHeader = false, ended = false;
    std::vector<std::uint8_t> z;
    std::size_t at = 8;
    while (!ended) {
        // Twelve bytes are the smallest chunk: length, type and CRC with no data.
        if (at + 12 > bytes.size())
            return Fail(error, "file cut short");
        const std::uint32_t len = GetU32(&bytes[at]);
        // The check above keeps this subtraction from wrapping; adding a huge len to at instead
        // could overflow where size_t has 32 bits.
        if (len > bytes.size() - at - 12)
            return Fail(error, "chunk runs past the end of the file");
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        const std::uint8_t* data = &bytes[at + 8];
        // The CRC covers the type and the data but not the length, hence the start at + 4 and the
        // size len + 4.
        if (GetU32(data + len) != Checksums::Crc32(0, &bytes[at + 4], len + 4))
            return Fail(error, "bad CRC in chunk " + type);
        if (type == "IHDR") {
            if (len != 13)
                return Fail(error, "bad IHDR");
            image.width = static_cast<int>(GetU32(data));
            image.height = static_cast<int>(GetU32(data + 4));
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0)
                return Fail(error, "only 8-bit RGB or RGBA, not interlaced, is read");
            // Also catches sizes of 2^31 and more, which turn negative in the casts above.
            if (image.width <= 0 || image.height <= 0 || image.width > 1 << 15 ||
                image.height > 1 << 15)
                return Fail(error, "bad image size");
            image.channels = data[9] == 6 ? 4 : 3;
            haveHeader = true;
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks at any byte, so they are
            // joined first and inflated after the loop.
            z.insert(z.end(), data, data + len);
        } else if (type == "IEND") {
            ended = true;
        }
        // Chunks of other types are stepped over here, though only after their CRC has been
        // checked.
        at += 12 + len;
    }
    if (!haveHeader)
        return Fail(error, "no IHDR chunk");
    std::vector<std::uint8_t> raw;
    std::string why;
    if (!Inflate(z, raw, why) || !Unfilter(raw, image, why))
        return Fail(error, why);
    return image;
}

std::optional<PngImage> PngReader::Read(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail(error, "cannot open " + path);
    // The extra parentheses keep this line from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    return Decode(bytes, error);
}

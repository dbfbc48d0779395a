/*
 * Tests the checksums and the PNG writer and reader that work with them. Checksums are held
 * against known values and a simple reference loop. Images go through an encode and decode round
 * trip, the encoded bytes are inspected at fixed offsets, and damaged input has to be refused with
 * a fitting reason. Gradient supplies the pictures and gives the same pixels for the same
 * arguments.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/Checksums.h"
#include "app/headless/PngReader.h"
#include "app/headless/PngWriter.h"

namespace {

// Each channel follows its own formula, so swapped channels or shifted rows show up in a
// comparison. At x 50, y 5 red is 355 cut to 99, green 15, blue 55 and alpha 205.
PngImage Gradient(int w, int h, int channels) {
    PngImage img;
    img.width = w;
    img.height = h;
    img.channels = channels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.pixels.push_back(static_cast<std::uint8_t>(x * 7 + y));
            img.pixels.push_back(static_cast<std::uint8_t>(y * 3));
            img.pixels.push_back(static_cast<std::uint8_t>(x ^ y));
            if (channels == 4)
                img.pixels.push_back(static_cast<std::uint8_t>(255 - x));
        }
    }
    return img;
}

// The length is not carried along, so callers pass the number of characters without the closing
// zero.
const std::uint8_t* Bytes(const char* s) {
    return reinterpret_cast<const std::uint8_t*>(s);
}

}  // namespace

TEST(Checksums, MatchTheStandardCheckValues) {
    // A fresh CRC-32 starts from 0 and a fresh Adler-32 from 1; a running value goes in the same
    // place to continue.
    EXPECT_EQ(Checksums::Crc32(0, Bytes("123456789"), 9), 0xCBF43926u);
    EXPECT_EQ(Checksums::Crc32(0, Bytes("IEND"), 4), 0xAE426082u);
    EXPECT_EQ(Checksums::Adler32(1, Bytes("Wikipedia"), 9), 0x11E60398u);
    // Continuing a running value gives the same as one pass.
    EXPECT_EQ(Checksums::Crc32(Checksums::Crc32(0, Bytes("1234"), 4), Bytes("56789"), 5),
              0xCBF43926u);
    EXPECT_EQ(Checksums::Adler32(Checksums::Adler32(1, Bytes("Wiki"), 4), Bytes("pedia"), 5),
              0x11E60398u);
}

TEST(Checksums, Adler32StaysExactOverLongRuns) {
    // 0xFF bytes overflow the sums fastest; a plain modulo per byte is the reference.
    const std::vector<std::uint8_t> data(100000, 0xFF);
    // These starting sums match the seed 1 passed below: a is the low half and b the high half.
    // After the first 0xFF byte both are 256.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(Checksums::Adler32(1, data.data(), data.size()), (b << 16) | a);
}

TEST(Png, RoundTripsRgbAndRgbaOverSeveralStoredBlocks) {
    // 200 x 150 x 4 is well over one 65535-byte stored block.
    for (int channels : {3, 4}) {
        // The three-channel image also needs more than one block, with 90,000 bytes of pixels.
        const PngImage img = Gradient(200, 150, channels);
        std::string error;
        const auto back = PngReader::Decode(PngWriter::Encode(img), &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->width, 200);
        EXPECT_EQ(back->height, 150);
        EXPECT_EQ(back->channels, channels);
        EXPECT_EQ(back->pixels, img.pixels);
    }
}

TEST(Png, StartsWithTheSignatureAndHeaderOfTheImage) {
    const auto bytes = PngWriter::Encode(Gradient(3, 2, 3));
    // The signature takes 8 bytes and the header chunk 25 (length 4, type 4, data 13, CRC 4), so
    // this guards the indexed reads below.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    // The chunk type follows the 8-byte signature and a 4-byte length.
    EXPECT_EQ(std::memcmp(bytes.data() + 12, "IHDR", 4), 0);
    // Width and height are four bytes each, highest byte first, so a small value sits in the last
    // one, at 19 and 23.
    EXPECT_EQ(bytes[19], 3);  // width
    EXPECT_EQ(bytes[23], 2);  // height
    EXPECT_EQ(bytes[24], 8);  // bits per channel
    EXPECT_EQ(bytes[25], 2);  // RGB
    // The closing chunk has no data, so its type and 4-byte CRC are the last 8 bytes of the file.
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 8, "IEND", 4), 0);
}

TEST(Png, ReaderRefusesDamagedFiles) {
    const auto good = PngWriter::Encode(Gradient(16, 16, 3));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    auto flipped = good;
    // One changed bit is enough, as the CRC stored with the chunk no longer matches its content.
    flipped[60] ^= 0x01;  // inside the image data
    auto noSignature = good;
    noSignature[1] = 'X';
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
    for (const Case& c :
         {Case{"flipped bit", flipped, "CRC"}, Case{"no signature", noSignature, "not a PNG"},
          Case{"cut short", cut, "past the end"}}) {
        std::string error;
        EXPECT_FALSE(PngReader::Decode(c.bytes, &error)) << c.what;
        // Checking the reason makes sure each file is refused for its own damage and not for some
        // other error.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Png, WritesAFileAndSaysWhyWhenItCannot) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::path(testing::TempDir()) / ("png_write_test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "x.png").string();
    std::string error;
    ASSERT_TRUE(PngWriter::Write(file, Gradient(5, 4, 4), &error)) << error;
    const auto back = PngReader::Read(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixels, Gradient(5, 4, 4).pixels);

    // The parent directories do not exist, so the write has to fail and report it.
    EXPECT_FALSE(
        PngWriter::Write((dir / "no" / "such" / "x.png").string(), Gradient(1, 1, 3), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    // A failed EXPECT does not end the test, so the directory is still removed; a failed ASSERT
    // above would leave it behind.
    std::filesystem::remove_all(dir);
}

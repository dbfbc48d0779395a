/*
 * Checks that PNG files are written and read back without loss, that the written bytes follow the
 * PNG layout, and that failures return a message naming the cause. Pictures come from a computed
 * gradient, so no sample files are needed, and damaged files are made by changing the bytes of a
 * good one. Each test works in a folder that the fixture empties before and removes after.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/headless/PngFile.h"

namespace {

namespace fs = std::filesystem;

// The channels follow different formulas, so swapped channels or shifted rows would show up in a
// comparison. Values wrap at 256: x = 40, y = 0 gives 280, stored as 24.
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

// A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class PngFileTest : public testing::Test {
protected:
    // Clears leftovers first, in case an earlier run stopped before its TearDown.
    void SetUp() override {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir_ = fs::path(testing::TempDir()) / ("png_test-" + std::to_string(getpid()));
};

}  // namespace

TEST_F(PngFileTest, RoundTripsRgbAndRgbaExactly) {
    for (int channels : {3, 4}) {
        const PngImage img = Gradient(200, 150, channels);
        const std::string file = File("x" + std::to_string(channels) + ".png");
        std::string error;
        ASSERT_TRUE(PngFile::Write(file, img, &error)) << error;
        const auto back = PngFile::Read(file, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->width, 200);
        EXPECT_EQ(back->height, 150);
        EXPECT_EQ(back->channels, channels);
        EXPECT_EQ(back->pixels, img.pixels);
    }
}

TEST_F(PngFileTest, WritesAPngWithTheImagesHeader) {
    std::string error;
    ASSERT_TRUE(PngFile::Write(File("h.png"), Gradient(3, 2, 3), &error)) << error;
    const auto bytes = Bytes(File("h.png"));
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13 and
    // CRC 4.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 12, "IHDR", 4), 0);
    // Width and height are four bytes each, highest first, at 16 and 20, so small values sit in
    // the last byte, at 19 and 23.
    EXPECT_EQ(bytes[19], 3);  // width
    EXPECT_EQ(bytes[23], 2);  // height
    EXPECT_EQ(bytes[24], 8);  // bits per channel
    EXPECT_EQ(bytes[25], 2);  // RGB, no alpha
    // The closing chunk has no data, so its type and CRC are the last 8 bytes.
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 8, "IEND", 4), 0);
}

TEST_F(PngFileTest, ReadingADamagedOrMissingFileIsAnErrorNamingIt) {
    std::string error;
    ASSERT_TRUE(PngFile::Write(File("good.png"), Gradient(64, 64, 3), &error)) << error;
    const auto good = Bytes(File("good.png"));
    auto noSignature = good;
    noSignature[1] = 'X';
    // The first half keeps a valid signature and header, so the reader has to notice the missing
    // rest.
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x01;  // inside the image data: its CRC no longer holds
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {Case{"no-signature.png", noSignature}, Case{"cut.png", cut},
                          Case{"flipped.png", flipped}, Case{"empty.png", {}}}) {
        Put(File(c.name), c.bytes);
        // Makes sure the message checked below comes from this read.
        error.clear();
        EXPECT_FALSE(PngFile::Read(File(c.name), &error)) << c.name;
        EXPECT_NE(error.find(File(c.name)), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_FALSE(PngFile::Read(File("missing.png"), &error));
    EXPECT_NE(error.find(File("missing.png")), std::string::npos) << error;
}

TEST_F(PngFileTest, WritingWhereNoFileCanBeIsAnErrorNamingIt) {
    std::string error;
    // Write does not create missing folders; it fails and leaves nothing behind.
    const std::string file = File("no/such/folder/x.png");
    EXPECT_FALSE(PngFile::Write(file, Gradient(1, 1, 3), &error));
    EXPECT_NE(error.find("cannot write " + file), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(file));

    PngImage inconsistent = Gradient(4, 4, 3);
    // A 4x4 RGB image needs 48 bytes; with 47 the size and the pixels no longer match, and Write
    // must refuse it.
    inconsistent.pixels.pop_back();
    EXPECT_FALSE(PngFile::Write(File("bad.png"), inconsistent, &error));
    EXPECT_NE(error.find("do not agree"), std::string::npos) << error;
}

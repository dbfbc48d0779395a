// A banner frame's picture, pixel by pixel, for both kinds of border.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/banner/BannerFrame.h"

namespace {

// The two colours differ in each channel, and no channel repeats another's value, so swapped
// channels would be noticed.
const eng::Color kFill{10, 20, 30, 255};
const eng::Color kBorder{200, 100, 50, 255};

// '#' is the border, '.' the fill, row by row from the top.
void ExpectPicture(const BannerFrame& frame, const std::vector<std::string>& rows) {
    // The sizes are asserted first because the loops use them to index the rows; a mismatch leaves
    // the function before anything is read out of range.
    ASSERT_EQ(frame.height(), static_cast<int>(rows.size()));
    for (int y = 0; y < frame.height(); ++y) {
        ASSERT_EQ(frame.width(), static_cast<int>(rows[y].size()));
        for (int x = 0; x < frame.width(); ++x) {
            const eng::Color expected = rows[y][x] == '#' ? kBorder : kFill;
            EXPECT_EQ(frame.Pixel(x, y), expected) << "at " << x << "," << y;
            // The raw pixels lie row after row from the top without padding. In a picture 7 wide,
            // the pixel at 2,3 has index 3 * 7 + 2 = 23.
            EXPECT_EQ(frame.pixels()[y * frame.width() + x], expected) << "at " << x << "," << y;
        }
    }
}

TEST(BannerFrame, BoxedAndSpanningFramesPaintTheirBordersWhereTheyBelong) {
    // A border of 2 on each side of 7 by 6 leaves a fill of 3 by 2.
    ExpectPicture(BannerFrame::Boxed(7, 6, kFill, kBorder, 2), {
                                                                   "#######",
                                                                   "#######",
                                                                   "##...##",
                                                                   "##...##",
                                                                   "#######",
                                                                   "#######",
                                                               });
    // Here the border of 1 leaves 5 by 3 to the fill.
    ExpectPicture(BannerFrame::Spanning(7, 5, kFill, kBorder, 1), {
                                                                      "#######",
                                                                      "#.....#",
                                                                      "#.....#",
                                                                      "#.....#",
                                                                      "#######",
                                                                  });
    // A border of 0 is allowed and gives a picture of fill alone.
    ExpectPicture(BannerFrame::Boxed(4, 3, kFill, kBorder, 0), {"....", "....", "...."});
}

TEST(BannerFrame, AnEmptyFrameHasNoPixelsAndEachFrameItsOwnSerial) {
    // A negative width becomes 0 while the height stays as given, so the size is 0 by 10 and there
    // is no pixel to read.
    const BannerFrame empty = BannerFrame::Boxed(-5, 10, kFill, kBorder, 2);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.size(), (eng::Vec2{0.0f, 10.0f}));
    const BannerFrame a = BannerFrame::Spanning(3, 3, kFill, kBorder, 1);
    // Both frames are made from the same arguments, so the serial cannot come from the size or
    // colours; it has to be new for each picture.
    const BannerFrame b = BannerFrame::Spanning(3, 3, kFill, kBorder, 1);
    EXPECT_NE(a.serial(), b.serial());
}

}  // namespace

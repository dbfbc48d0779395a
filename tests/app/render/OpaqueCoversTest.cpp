/*
 * Checks that drawing can leave out what an opaque picture will hide without a wrong pixel
 * reaching the screen. The first tests drive OpaqueCovers alone: Expect sets the covers and the
 * screen size, Uncovered cuts an area into the parts still to be drawn, and Painted reports what
 * was really painted, until nothing is pending. The fixture then runs the same idea through whole
 * frames, where a picture announces its rectangle in OpaqueRects and may or may not keep its word
 * in OnGUI.
 */
#include <gtest/gtest.h>

#include "SurfaceRendering.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "TestColors.h"
#include "app/render/OpaqueCovers.h"
#include "app/render/Renderer.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiBehaviour.h"
#include "platform/ui/GuiPainter.h"
#include "platform/ui/Image.h"

namespace {

using Area = OpaqueCovers::Area;

// The right and bottom edges are exclusive, so two areas side by side share no pixel and an area
// of zero width or height holds none.
bool Inside(const Area& a, int x, int y) {
    return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
}

// Every pixel of `r` is in exactly one part or under a cover, and never both.
void ExpectPartsAndCoversTile(const Area& r, const std::vector<Area>& covers,
                              const std::vector<Area>& parts) {
    // The scan starts one pixel outside the area and ends one past it, so a part that sticks out
    // is caught too. For {10, 5, 60, 40} it visits x 9 to 70 and y 4 to 45.
    for (int y = r.y - 1; y <= r.y + r.h; ++y) {
        for (int x = r.x - 1; x <= r.x + r.w; ++x) {
            int inParts = 0;
            // Counting instead of noting a hit is what reveals overlapping parts: a pixel in two
            // of them gives 2, which never equals the expected 0 or 1.
            for (const Area& p : parts)
                inParts += Inside(p, x, y);
            bool covered = false;
            for (const Area& c : covers)
                covered = covered || Inside(c, x, y);
            const int expected = Inside(r, x, y) && !covered ? 1 : 0;
            ASSERT_EQ(inParts, expected) << "pixel " << x << "," << y;
        }
    }
}

TEST(OpaqueCoversTest, TheUncoveredPartsAreWhatNoCoverHidesAndFewOfThem) {
    const Area r{10, 5, 60, 40};
    struct Case {
        std::string what;
        std::vector<Area> covers;
        size_t maxParts;
    };
    // The limits keep the cutting cheap. A cover in the middle leaves a piece on each of its four
    // sides. For the two overlapping covers, cutting by one cover after the other gives 4 pieces
    // and then 7, while plain horizontal bands would give 1 + 2 + 2 + 2 + 1 = 8.
    const std::vector<Case> cases{
        {"no cover", {}, 1},
        {"a cover in the middle", {{30, 20, 10, 10}}, 4},
        {"a cover across the whole width", {{0, 15, 100, 10}}, 2},
        {"a cover beyond it", {{100, 100, 10, 10}}, 1},
        {"a cover over all of it", {{0, 0, 100, 100}}, 0},
        {"two overlapping covers", {{20, 10, 20, 20}, {30, 20, 25, 20}}, 7},
        {"two covers side by side", {{20, 10, 10, 20}, {40, 10, 10, 20}}, 5},
        {"a cover along an edge", {{10, 5, 60, 8}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpaqueCovers covers;
        // The 200 by 200 screen holds all of the area, so here the screen's edge takes nothing
        // away from a cover that matters.
        covers.Expect(c.covers, 200, 200);
        const std::vector<Area> parts = covers.Uncovered(r);
        ExpectPartsAndCoversTile(r, c.covers, parts);
        EXPECT_LE(parts.size(), c.maxParts);
    }
}

TEST(OpaqueCoversTest, ACoverIsDoneOnlyOnceSomethingPaintsItWholeWithinTheClip) {
    OpaqueCovers covers;
    // The part beyond the screen does not count.
    covers.Expect({{100, 50, 40, 20}, {0, 0, 0, 10}}, 120, 100);
    EXPECT_TRUE(covers.Pending());
    // The cover spans x 100 to 140 but the screen ends at 120, so 20 columns are enough. The
    // second cover has no width and must not keep the wait going.
    covers.Painted({100, 50, 20, 20}, nullptr);  // the whole part on the screen
    EXPECT_FALSE(covers.Pending());

    covers.Expect({{10, 10, 40, 20}}, 120, 100);
    covers.Painted({10, 10, 39, 20}, nullptr);  // a column short
    EXPECT_TRUE(covers.Pending());
    const Area clip{0, 0, 30, 100};
    // With the clip only x 0 to 29 is really painted, while the cover needs x 10 to 49.
    covers.Painted({0, 0, 120, 100}, &clip);  // clipped off half of it
    EXPECT_TRUE(covers.Pending());
    // Once done, nothing is left out any more.
    covers.Painted({5, 5, 50, 30}, nullptr);
    EXPECT_FALSE(covers.Pending());
    EXPECT_EQ(covers.Uncovered({0, 0, 120, 100}), (std::vector<Area>{{0, 0, 120, 100}}));
}

// An immediate-mode drawer that says it paints `claimed` opaque, and paints `rect` in `color`
// while `paints` holds.
class ClaimedPicture : public eng::GuiBehaviour {
public:
    void OnGUI(eng::GuiPainter& painter) override {
        if (!paints)
            return;
        const std::vector<eng::Color> pixels(static_cast<size_t>(rect.w * rect.h), color);
        painter.DrawPixels(serial, static_cast<int>(rect.w), static_cast<int>(rect.h),
                           pixels.data(), rect);
    }
    // The claim is made whether or not OnGUI will paint, which lets a test break the promise.
    void OpaqueRects(std::vector<eng::Rect>& out) const override { out.push_back(claimed); }

    eng::Rect claimed{100, 60, 80, 40};
    // Starts as a copy of claimed, so claimed has to stay declared above it: members are
    // initialised in the order of their declaration.
    eng::Rect rect = claimed;
    eng::Color color = kRed;
    std::uint64_t serial = 1;
    bool paints = true;
};

class CoveredDrawingTest : public SurfaceRendering {
protected:
    static constexpr int kW = 320, kH = 180;
    CoveredDrawingTest() : SurfaceRendering(kW, kH) {}

    void SetUp() override {
        SurfaceRendering::SetUp();
        eng::GameObject* canvas = world.CreateObject("Canvas");
        // The reference resolution equals the surface, so one canvas unit is one pixel and the
        // ground fills the whole screen.
        canvas->AddComponent<eng::Canvas>()->referenceResolution = {kW, kH};
        ground = world.CreateObject("Ground", canvas)->AddComponent<eng::Image>();
        ground->anchorMin = ground->anchorMax = ground->pivot = {0, 0};
        ground->size = {kW, kH};
        ground->color = kGround;
        picture = world.CreateObject("Picture")->AddComponent<ClaimedPicture>();
    }

    static constexpr eng::Color kGround{30, 160, 60, 255};
    eng::Image* ground = nullptr;
    ClaimedPicture* picture = nullptr;
};

// The picture spans x 100 to 179 and y 60 to 99. The points are its first and last pixels and the
// nearest ones outside, where a cut that is off by one would show.
TEST_F(CoveredDrawingTest, WhatAPictureCoversShowsThePictureAndAroundItAllIsDrawn) {
    EXPECT_EQ(Pixel(140, 80), kRed);
    EXPECT_EQ(Pixel(100, 60), kRed);
    EXPECT_EQ(Pixel(179, 99), kRed);
    EXPECT_EQ(Pixel(99, 80), kGround);
    EXPECT_EQ(Pixel(180, 80), kGround);
    EXPECT_EQ(Pixel(140, 100), kGround);
}

TEST_F(CoveredDrawingTest, APictureSaidToCoverButNotDrawnLeavesWhatIsUnderItDrawn) {
    EXPECT_EQ(Pixel(140, 80), kRed);
    // Still said to be painted there, but not painted (or painted elsewhere): the frame is
    // drawn in full, never with the last frame's picture left showing.
    picture->paints = false;
    EXPECT_EQ(Pixel(140, 80), kGround);
    picture->paints = true;
    EXPECT_EQ(Pixel(140, 80), kRed);
    // The picture now spans x 10 to 89 while the claim stays at x 100 to 179, so the ground must
    // show at x 140 and the picture at x 20.
    picture->rect.x = 10;  // drawn away from where the pass said a moment ago
    picture->serial = 2;
    EXPECT_EQ(Pixel(140, 80), kGround);
    EXPECT_EQ(Pixel(20, 80), kRed);
}

}  // namespace

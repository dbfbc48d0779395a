#include <gtest/gtest.h>

#include "app/render/LabelPlacer.h"
#include "app/render/WorldLabels.h"

namespace {

constexpr eng::Rect kScreen{0, 0, 400, 300};

}  // namespace

TEST(LabelPlacer, TheFirstFreeCandidateIsTakenAndNeverGivenTwice) {
    LabelPlacer placer(kScreen);
    const eng::Rect here{100, 100, 60, 20};
    const eng::Rect below{100, 130, 60, 20};
    EXPECT_EQ(placer.Place({here, below})->y, 100.0f);
    // The same place is taken now: the next label moves to its second candidate.
    EXPECT_EQ(placer.Place({here, below})->y, 130.0f);
    // With both taken, it is hidden.
    EXPECT_FALSE(placer.Place({here, below}).has_value());
}

TEST(LabelPlacer, BlockedAreasTheScreenEdgeAndTheGapAreKeptClear) {
    LabelPlacer placer(kScreen);
    placer.Block({0, 0, 100, 40});
    struct Case {
        eng::Rect box;
        bool free;
    } cases[] = {
        {{50, 10, 30, 10}, false},                           // on the blocked area
        {{100 + LabelPlacer::kGap - 1, 10, 30, 10}, false},  // inside the gap beside it
        {{100 + LabelPlacer::kGap, 10, 30, 10}, true},       // just clear of it
        {{380, 10, 30, 10}, false},                          // over the right edge
        {{-1, 100, 30, 10}, false},                          // over the left edge
        {{370, 290, 30, 10}, true},                          // in the corner, inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(placer.Free(c.box), c.free) << c.box.x << "," << c.box.y;
}

TEST(WorldLabels, TheTextGrowsWithTheWindowAndNeverFallsUnderTheMinimum) {
    EXPECT_EQ(WorldLabels::PixelSize({1280, 720}), WorldLabels::kPixelsAt720);
    EXPECT_EQ(WorldLabels::PixelSize({1920, 1080}), 24);
    EXPECT_EQ(WorldLabels::PixelSize({480, 640}), WorldLabels::kMinPixels);
    EXPECT_EQ(WorldLabels::PixelSize({320, 200}), WorldLabels::kMinPixels);
    EXPECT_GE(WorldLabels::kPixelsAt720, 14);
}

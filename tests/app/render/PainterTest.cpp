#include <gtest/gtest.h>

#include <SDL.h>

#include "TestColors.h"
#include "app/render/Painter.h"

namespace {

// The painter on a 120 x 80 memory surface (SDL's software renderer, as screenshots draw).
class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 120, 80, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        painter = std::make_unique<Painter>(sdl);
        painter->Clear(kBlack);
    }
    void TearDown() override {
        painter.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    eng::Color At(int x, int y) {
        SDL_RenderPresent(sdl);
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], 255};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Painter> painter;
};

TEST_F(PainterTest, ARoundedRectangleIsFilledOnceEverywhereWithItsCornersCut) {
    // Translucent: a piece drawn twice over another would show as a brighter seam.
    painter->FillRoundedRect({10, 10, 100, 60}, 12, {200, 100, 0, 128});
    const eng::Color once = At(60, 40);
    EXPECT_GT(once.r, 90);
    EXPECT_LT(once.r, 110);
    // Every pixel of the cross the corners leave, bands and middle alike, has the one colour.
    for (int y = 10; y < 70; ++y) {
        for (int x = 10; x < 110; ++x) {
            const bool inCross = (x >= 22 && x < 98) || (y >= 22 && y < 58);
            if (inCross) {
                ASSERT_EQ(At(x, y), once) << x << "," << y;
            }
        }
    }
    // Within the corners: inside the arc as the rest, its outer corner left as it was, and no
    // pixel of the edge brighter than the fill.
    EXPECT_EQ(At(18, 18), once);
    EXPECT_EQ(At(10, 10), kBlack);
    EXPECT_EQ(At(109, 69), kBlack);
    for (int i = 0; i < 12; ++i)
        EXPECT_LE(At(10 + i, 10 + i).r, once.r);
    EXPECT_EQ(At(9, 40), kBlack);
    EXPECT_EQ(At(110, 40), kBlack);
}

TEST_F(PainterTest, RoundedRectanglesAndDiscsOfManySizesKeepFewTexturesOnceUnused) {
    for (int size = 1; size < 60; ++size) {
        painter->FillRoundedRect({0, 0, 100, 70}, static_cast<float>(size) / 2, {10, 20, 30, 255});
        painter->FillCircle({50, 40}, static_cast<float>(size) / 3, {30, 20, 10, 255});
        painter->EndFrame();
    }
    EXPECT_GT(painter->discs().kept(), 0);
    for (int frame = 0; frame < DiscTextures::kSweepFrames + 1; ++frame)
        painter->EndFrame();
    EXPECT_EQ(painter->discs().kept(), 0);
}

TEST_F(PainterTest, ACircleCoversItsDiscAndNothingBeyond) {
    painter->FillCircle({60, 40}, 20, {250, 250, 250, 255});
    EXPECT_EQ(At(60, 40), (eng::Color{250, 250, 250, 255}));
    EXPECT_EQ(At(60, 22), (eng::Color{250, 250, 250, 255}));
    EXPECT_EQ(At(44, 24), kBlack);  // outside, by the square's corner
    EXPECT_EQ(At(60, 61), kBlack);
}

}  // namespace

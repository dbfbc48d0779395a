#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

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

TEST_F(PainterTest, AFillCoversThePixelsSdlWouldFillInNearlyTheSameColour) {
    // What SDL's own blended fill gives, on a second surface with a pattern under it.
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 120, 80, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(expected);
    ASSERT_NE(plain, nullptr);
    const auto pattern = [](SDL_Renderer* r) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        for (int y = 0; y < 80; y += 4) {
            for (int x = 0; x < 120; x += 4) {
                SDL_SetRenderDrawColor(r, static_cast<Uint8>(x * 2), static_cast<Uint8>(y * 3),
                                       static_cast<Uint8>(x + y), 255);
                const SDL_Rect cell{x, y, 4, 4};
                SDL_RenderFillRect(r, &cell);
            }
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    };
    struct Case {
        eng::Rect rect;
        eng::Color color;
    };
    // Fractional corners, past the surface's edges, thinner than a pixel, wider than a tile,
    // far larger than the surface.
    const Case cases[] = {
        {{10.6f, 5.2f, 40.7f, 30.9f}, {200, 100, 0, 128}},
        {{-7.5f, -3.0f, 30.0f, 20.0f}, {18, 20, 26, 205}},
        {{60.0f, 70.0f, 0.4f, 0.3f}, {255, 255, 255, 60}},
        {{-20.0f, 2.0f, 400.0f, 300.0f}, {0, 0, 0, 230}},
        {{3.3f, 41.0f, 290.5f, 12.0f}, {37, 42, 52, 255}},
        {{-5000.0f, -5000.0f, 20000.0f, 20000.0f}, {37, 42, 52, 255}},
    };
    for (const Case& c : cases) {
        pattern(sdl);
        painter->FillRect(c.rect, c.color);
        pattern(plain);
        const SDL_FRect rect{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
        SDL_SetRenderDrawColor(plain, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(plain, &rect);
        SDL_RenderPresent(plain);
        SDL_RenderPresent(sdl);
        int changed = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 120; ++x) {
                const auto* a =
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
                const auto* b =
                    static_cast<const Uint8*>(expected->pixels) + y * expected->pitch + x * 4;
                for (int k = 0; k < 3; ++k)
                    ASSERT_LE(std::abs(a[k] - b[k]), 1) << x << "," << y << " of " << c.rect.x;
                const eng::Color under{static_cast<unsigned char>((x & ~3) * 2),
                                       static_cast<unsigned char>((y & ~3) * 3),
                                       static_cast<unsigned char>((x & ~3) + (y & ~3)), 255};
                changed += !(eng::Color{a[0], a[1], a[2], 255} == under);
            }
        }
        EXPECT_GT(changed, 0) << c.rect.x;
    }
    // One tile per colour, let go once no longer drawn.
    EXPECT_EQ(painter->tiles().kept(), 5);
    for (int frame = 0; frame < FillTiles::kSweepFrames + 1; ++frame)
        painter->EndFrame();
    EXPECT_EQ(painter->tiles().kept(), 0);
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(expected);
}

}  // namespace

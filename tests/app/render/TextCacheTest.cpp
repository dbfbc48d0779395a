/*
 * Draws texts from a TextCache with SDL's software renderer and reads the result straight from the
 * memory surface. One test compares those pixels with a white text tinted while copied; the other
 * follows the cache's counters through 200 frames of changing text. Each cache is a local of its
 * test, so it is gone before the renderer and fonts it was built on are released.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/render/FontCache.h"
#include "app/render/TextCache.h"

namespace {

// The text cache on a 300 x 60 memory surface (SDL's software renderer, as screenshots draw).
class TextCacheTest : public ::testing::Test {
protected:
    // SDL_ttf has to be running before a font can be opened, so it starts ahead of the font cache
    // and its check.
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 300, 60, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        fonts = std::make_unique<FontCache>();
        std::string error;
        ASSERT_TRUE(fonts->Check(&error)) << error;
    }
    // The reverse of the set-up: fonts have to be closed while SDL_ttf still runs, and the
    // renderer goes before the surface it draws on.
    void TearDown() override {
        fonts.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }
    void Background() {
        SDL_SetRenderDrawColor(sdl, 40, 90, 160, 255);
        SDL_RenderClear(sdl);
    }
    // Steps by the pitch, the surface's own row length in bytes, which need not equal width times
    // four.
    const Uint8* Row(int y) const {
        return static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<FontCache> fonts;
};

TEST_F(TextCacheTest, ATextInItsColourLooksAsTheWhiteTextTintedWhileCopied) {
    TextCache cache(sdl, *fonts);
    // The way texts were drawn before: rendered white, tinted by SDL while copied.
    SDL_Surface* white =
        TTF_RenderUTF8_Blended(fonts->Get(18, true), "Cash $ 50000", {255, 255, 255, 255});
    ASSERT_NE(white, nullptr);
    SDL_Texture* tinted = SDL_CreateTextureFromSurface(sdl, white);
    SDL_SetTextureBlendMode(tinted, SDL_BLENDMODE_BLEND);
    for (const eng::Color colour :
         {eng::Color{250, 200, 60, 255}, eng::Color{25, 25, 30, 170}, eng::Color{0, 0, 0, 204}}) {
        Background();
        SDL_SetTextureColorMod(tinted, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(tinted, colour.a);
        const SDL_Rect at{10, 10, white->w, white->h};
        SDL_RenderCopy(sdl, tinted, nullptr, &at);
        SDL_RenderPresent(sdl);
        // Both drawings use the same surface, so the first is copied out before the second
        // overwrites it.
        std::string before(static_cast<const char*>(surface->pixels),
                           static_cast<size_t>(surface->pitch) * 60);

        Background();
        const TextCache::Text& text = cache.Get("Cash $ 50000", 18, true, colour);
        ASSERT_NE(text.texture, nullptr);
        EXPECT_EQ(text.width, white->w);
        EXPECT_EQ(text.height, white->h);
        SDL_RenderCopy(sdl, text.texture, nullptr, &at);
        SDL_RenderPresent(sdl);
        int inked = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 300; ++x) {
                const Uint8* now = Row(y) + x * 4;
                const auto* was =
                    reinterpret_cast<const Uint8*>(before.data()) + y * surface->pitch + x * 4;
                // The two blends round apart: at most two levels at an edge of a glyph.
                for (int k = 0; k < 3; ++k)
                    ASSERT_LE(std::abs(now[k] - was[k]), 2) << x << "," << y;
                // The background's red is 40 and no ink colour has that red, so a changed red
                // marks ink. Where black at alpha 204 fully covers, 40 becomes 40 * 51 / 255 = 8.
                inked += now[0] != 40;
            }
        }
        EXPECT_GT(inked, 100) << "the text was drawn";
    }
    SDL_DestroyTexture(tinted);
    SDL_FreeSurface(white);
}

TEST_F(TextCacheTest, TextsThatChangeEveryFrameStayWithinTheBudgetAndTheFramesOwnAreKept) {
    constexpr std::size_t kBudget = 64u << 10;
    TextCache cache(sdl, *fonts, kBudget);
    const eng::Color ink{255, 255, 255, 255};
    std::size_t mostInOneFrame = 0;
    for (int frame = 0; frame < 200; ++frame) {
        // Taken just after the previous EndFrame, so the growth measured below is what this frame
        // added.
        const std::size_t before = cache.bytes();
        // A running counter, in two colours.
        const std::string text = "Cash $ " + std::to_string(10000 + frame);
        const TextCache::Text& white = cache.Get(text, 20, false, ink);
        const TextCache::Text& red = cache.Get(text, 20, false, {220, 40, 40, 255});
        ASSERT_NE(white.texture, nullptr);
        ASSERT_NE(white.texture, red.texture);
        // The inner minimum keeps the unsigned subtraction from wrapping if the cache shrank
        // meanwhile.
        mostInOneFrame = std::max(mostInOneFrame, cache.bytes() - std::min(before, cache.bytes()));
        // Asked for again in the same frame: the same texture, nothing made.
        const long made = cache.created();
        EXPECT_EQ(cache.Get(text, 20, false, ink).texture, white.texture);
        EXPECT_EQ(cache.created(), made);
        cache.EndFrame();
        // The budget alone is no upper limit, because a frame's own textures stay even when they
        // pass it; the largest frame so far is the allowance.
        ASSERT_LE(cache.bytes(), kBudget + mostInOneFrame) << frame;
    }
    // 200 frames times two colours; the repeated request in each frame adds none.
    EXPECT_EQ(cache.created(), 400);
    EXPECT_GT(cache.bytes(), 0u);
    // Unused for the keeping time, everything goes.
    for (long frame = 0; frame <= TextCache::kKeepFrames + 30; ++frame)
        cache.EndFrame();
    EXPECT_EQ(cache.kept(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "app/desktop/IdleMemory.h"

namespace {

// The idle window's recycling draws nowhere the player looks: the picture stays as it was,
// and what is drawn next still reaches the window, in the colour it was drawn with.
TEST(IdleMemory, RecyclingLeavesThePictureAndTheWindowsDrawingAsTheyWere) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 32, 24, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(screen, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 200, 40, 10, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 10, 90, 250, 255);
    SDL_RenderPresent(renderer);
    const auto* pixels = static_cast<const Uint8*>(screen->pixels);
    const std::vector<Uint8> shown(pixels, pixels + screen->pitch * screen->h);

    {
        IdleMemory idle(renderer);
        idle.Frame(true);
        for (int i = 0; i < IdleMemory::kIdleFrames + 5; ++i)
            idle.Frame(false);
        EXPECT_EQ(std::memcmp(shown.data(), screen->pixels, shown.size()), 0)
            << "the window's picture changed while it stood still";

        const SDL_Rect box{4, 4, 8, 8};
        SDL_RenderFillRect(renderer, &box);
        SDL_RenderPresent(renderer);
        const Uint8* at = pixels + 6 * screen->pitch + 6 * 4;
        EXPECT_EQ(at[0], 10);
        EXPECT_EQ(at[1], 90);
        EXPECT_EQ(at[2], 250);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}

}  // namespace

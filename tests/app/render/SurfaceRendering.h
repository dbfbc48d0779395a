#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "app/render/FontCache.h"
#include "app/render/Renderer.h"
#include "platform/core/World.h"

// A world drawn by the game's renderer onto a memory surface of the given size, through SDL's
// software renderer, so a test can read the pixels a player would see.
class SurfaceRendering : public testing::Test {
protected:
    SurfaceRendering(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        fonts = std::make_unique<FontCache>();
        std::string error;
        ASSERT_TRUE(fonts->Check(&error)) << error;
        renderer = std::make_unique<Renderer>(sdl, *fonts);
        world.SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
    }
    void TearDown() override {
        renderer.reset();
        fonts.reset();
        if (sdl)
            SDL_DestroyRenderer(sdl);
        if (surface)
            SDL_FreeSurface(surface);
        TTF_Quit();
    }

    // The colour at a pixel after drawing the world once.
    eng::Color Pixel(int x, int y) {
        renderer->Draw(world);
        SDL_RenderPresent(sdl);
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], 255};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<Renderer> renderer;
    eng::World world;

private:
    int width_, height_;
};

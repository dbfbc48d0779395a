#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>

#include "FreshDir.h"
#include "app/headless/PngFile.h"
#include "app/headless/PngImage.h"
#include "platform/core/Math.h"

// A folder of small PNG pictures written by the test, and a software renderer drawing onto a
// memory surface, for the tests of the texture cache and the sprite painter.
class PictureFolder : public testing::Test {
protected:
    PictureFolder(const std::string& name, int width, int height)
        : folder(FreshDir(name).string()), width_(width), height_(height) {}

    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
    }
    void TearDown() override {
        if (sdl)
            SDL_DestroyRenderer(sdl);
        if (surface)
            SDL_FreeSurface(surface);
        std::filesystem::remove_all(folder);
    }

    // Writes folder/name.png, its pixels coloured by `at(x, y)`.
    void Write(const std::string& name, int w, int h,
               const std::function<eng::Color(int, int)>& at) {
        PngImage image;
        image.width = w;
        image.height = h;
        image.channels = 4;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const eng::Color c = at(x, y);
                image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
            }
        }
        std::string error;
        ASSERT_TRUE(PngFile::Write(folder + "/" + name + ".png", image, &error)) << error;
    }
    void WriteSolid(const std::string& name, int w, int h, eng::Color c) {
        Write(name, w, h, [c](int, int) { return c; });
    }

    void Clear(eng::Color c) {
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderClear(sdl);
    }
    // The colour at a pixel of what has been drawn (presented first).
    eng::Color Pixel(int x, int y) {
        SDL_RenderPresent(sdl);
        return At(x, y);
    }
    // The same without presenting: for reading many pixels of one presented frame.
    eng::Color At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], 255};
    }

    std::string folder;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;

private:
    int width_, height_;
};

// Channel by channel within `slack`, for colours that went through blending or scaling.
inline testing::AssertionResult Near(eng::Color got, eng::Color want, int slack = 2) {
    auto off = [slack](int a, int b) { return a - b > slack || b - a > slack; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return testing::AssertionFailure()
               << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", "
               << int(got.a) << "), want (" << int(want.r) << ", " << int(want.g) << ", "
               << int(want.b) << ", " << int(want.a) << ")";
    return testing::AssertionSuccess();
}

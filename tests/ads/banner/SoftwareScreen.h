#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "app/headless/PngFile.h"
#include "app/render/FontCache.h"
#include "app/render/Renderer.h"
#include "platform/core/World.h"

// The game's renderer drawing onto a memory surface through SDL's software renderer, as the
// screenshot runner does, for a world a test drives itself. Needs TTF_Init first.
class SoftwareScreen {
public:
    SoftwareScreen(int width, int height)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          sdl_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
        if (sdl_)
            renderer_ = std::make_unique<Renderer>(sdl_, fonts_);
    }
    ~SoftwareScreen() {
        renderer_.reset();
        if (sdl_)
            SDL_DestroyRenderer(sdl_);
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    Renderer& renderer() { return *renderer_; }
    void Draw(const eng::World& world) {
        renderer_->Draw(world);
        SDL_RenderPresent(sdl_);
    }
    eng::Color Pixel(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], 255};
    }
    // The last frame as a PNG file (to look at after a run).
    bool Save(const std::string& path, std::string* error) const {
        PngImage image;
        image.width = surface_->w;
        image.height = surface_->h;
        image.channels = 3;
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x) {
                const eng::Color c = Pixel(x, y);
                image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b});
            }
        return PngFile::Write(path, image, error);
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    FontCache fonts_;
    std::unique_ptr<Renderer> renderer_;
};

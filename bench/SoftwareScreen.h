#pragma once

#include <memory>

#include "app/render/FontCache.h"
#include "app/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {
class World;
}

// The game's renderer on SDL's software renderer (the renderer of screenshots and of
// machines without a GPU), drawing into an RGBA surface as screenshots do: the pixel format
// the game's pictures and painted textures are made in, so copies need no conversion.
class SoftwareScreen {
public:
    explicit SoftwareScreen(int width = 1280, int height = 720);
    ~SoftwareScreen();
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;

    // Draws one frame of the world and presents it.
    void Draw(const eng::World& world);
    // Clears the screen and presents it: the least a frame can cost.
    void ClearAndPresent();
    Renderer& renderer() { return *renderer_; }
    const Renderer& renderer() const { return *renderer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<Renderer> renderer_;
};

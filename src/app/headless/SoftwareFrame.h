#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "app/headless/PngImage.h"
#include "app/headless/SdlHandles.h"
#include "app/render/FontCache.h"
#include "app/render/Renderer.h"

namespace eng {
class World;
}

// A frame of the game drawn with no window: SDL's software renderer onto a memory surface,
// through the same Renderer the desktop uses. Needs TTF_Init for as long as it lives.
class SoftwareFrame {
public:
    // Null (with the reason in *error) when the surface, the renderer or the fonts fail.
    static std::unique_ptr<SoftwareFrame> Make(int width, int height, std::string* error);

    void Draw(const eng::World& world);
    // The surface as it stands, 8-bit RGB.
    PngImage Capture() const;
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    const Renderer& renderer() const { return renderer_; }

private:
    SoftwareFrame(SurfaceHandle surface, std::unique_ptr<SDL_Renderer, RendererDeleter> sdl);

    SurfaceHandle surface_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdl_;
    FontCache fonts_;
    Renderer renderer_;
};

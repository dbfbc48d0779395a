/*
 * Builds an off-screen drawing target, draws the world onto it and copies the pixels out as packed
 * RGB. Make creates the surface first, then the SDL renderer that writes to it, then the game's
 * Renderer on top. Capture just reads the surface, so Draw has to run first for the picture to
 * hold a frame.
 */
#include "app/headless/SoftwareFrame.h"

#include <utility>

std::unique_ptr<SoftwareFrame> SoftwareFrame::Make(int width, int height, std::string* error) {
    SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        *error = std::string("cannot make the surface: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdl(SDL_CreateSoftwareRenderer(surface.get()));
    if (!sdl) {
        *error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    // The fonts are a member, so they can be checked only once the frame exists; a failed check
    // frees the whole frame on return.
    std::unique_ptr<SoftwareFrame> frame(new SoftwareFrame(std::move(surface), std::move(sdl)));
    if (!frame->fonts_.Check(error))
        return nullptr;
    return frame;
}

SoftwareFrame::SoftwareFrame(SurfaceHandle surface,
                             std::unique_ptr<SDL_Renderer, RendererDeleter> sdl)
    : surface_(std::move(surface)), sdl_(std::move(sdl)), renderer_(sdl_.get(), fonts_) {}

void SoftwareFrame::Draw(const eng::World& world) {
    renderer_.Draw(world);
    SDL_RenderPresent(sdl_.get());
}

PngImage SoftwareFrame::Capture() const {
    const SDL_Surface& s = *surface_;
    PngImage image;
    image.width = s.w;
    image.height = s.h;
    image.channels = 3;
    image.pixels.reserve(static_cast<size_t>(s.w) * s.h * 3);
    for (int y = 0; y < s.h; ++y) {
        // RGBA32 is R, G, B, A in memory whatever the byte order.
        const auto* row = static_cast<const Uint8*>(s.pixels) + y * s.pitch;
        // Takes bytes 0 to 2 of a 4-byte pixel and drops alpha: x = 2 starts at byte 8.
        for (int x = 0; x < s.w; ++x)
            image.pixels.insert(image.pixels.end(), row + x * 4, row + x * 4 + 3);
    }
    return image;
}

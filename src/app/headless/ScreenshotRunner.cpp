#include "app/headless/ScreenshotRunner.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/headless/PngFile.h"
#include "app/headless/SdlHandles.h"
#include "app/render/FontCache.h"
#include "app/render/Renderer.h"
#include "app/session/DesktopPreferences.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKits.h"

namespace {

PngImage Capture(const SDL_Surface& s) {
    PngImage image;
    image.width = s.w;
    image.height = s.h;
    image.channels = 3;
    image.pixels.reserve(static_cast<size_t>(s.w) * s.h * 3);
    for (int y = 0; y < s.h; ++y) {
        // RGBA32 is R, G, B, A in memory whatever the byte order.
        const auto* row = static_cast<const Uint8*>(s.pixels) + y * s.pitch;
        for (int x = 0; x < s.w; ++x)
            image.pixels.insert(image.pixels.end(), row + x * 4, row + x * 4 + 3);
    }
    return image;
}

// Everything between starting and stopping the font library; false with the reason.
bool Render(const ScreenshotOptions& options, std::string& error) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormat(
        0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = std::string("cannot make the surface: ") + SDL_GetError();
        return false;
    }
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdl(SDL_CreateSoftwareRenderer(surface.get()));
    if (!sdl) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return false;
    }
    FontCache fonts;
    if (!fonts.Check(&error))
        return false;

    DesktopPreferences prefs = options.prefs.empty() ? DesktopPreferences::Memory()
                                                     : DesktopPreferences::Open(options.prefs);
    bool quit = false;
    const std::unique_ptr<ServiceKit> kit =
        ServiceKits::Screenshot([&quit] { quit = true; }, options.framework);

    Renderer renderer(sdl.get(), fonts);
    GameSession session(*prefs.store, *kit);
    session.world().SetScreenSize(
        {static_cast<float>(options.width), static_cast<float>(options.height)});
    if (options.scene.empty())
        session.Boot();
    else
        session.LoadFirstScene(options.scene);
    for (int i = 0; i < std::max(1, options.frames) && !quit; ++i) {
        session.Step(1.0f / 60.0f);
        renderer.Draw(session.world());
        SDL_RenderPresent(sdl.get());
    }
    return PngFile::Write(options.file, Capture(*surface), &error);
}

}  // namespace

int ScreenshotRunner::Run(const ScreenshotOptions& options) {
    std::string error;
    bool ok = false;
    if (options.width <= 0 || options.height <= 0) {
        error = "the size must be positive";
    } else if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
    } else {
        try {
            ok = Render(options, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        TTF_Quit();
    }
    if (!ok)
        std::fprintf(stderr, "dealer: screenshot: %s\n", error.c_str());
    return ok ? 0 : 1;
}

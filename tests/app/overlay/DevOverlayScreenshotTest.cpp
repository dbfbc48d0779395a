#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AdControllerFixture.h"
#include "FreshDir.h"
#include "app/headless/PngFile.h"
#include "app/overlay/DevOverlay.h"
#include "app/render/FontCache.h"
#include "app/render/Renderer.h"
#include "app/session/AnalyticsServices.h"

// Pictures of the developer overlay open over the running game, drawn by the game's renderer
// onto a software surface and written as PNG files (kept where DEALER_SHOT_DIR points, for a
// look; otherwise in the test's temporary folder).

namespace {

using eng::adnet::AdFormat;

class DevOverlayScreenshot : public AdControllerFixture {
protected:
    void TearDown() override {
        AdControllerFixture::TearDown();
        if (TTF_WasInit())
            TTF_Quit();
    }

    // The frame of the world as the player sees it at this size, also written as `name`.
    PngImage Shoot(int width, int height, const std::string& name) {
        EXPECT_EQ(TTF_Init(), 0) << TTF_GetError();
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        PngImage image;
        {
            FontCache fonts;
            std::string error;
            EXPECT_TRUE(fonts.Check(&error)) << error;
            Renderer renderer(sdl, fonts);
            world().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
            RunFor(0.3);  // a refresh for the new size
            renderer.Draw(world());
            SDL_RenderPresent(sdl);
            image.width = width;
            image.height = height;
            image.channels = 3;
            for (int y = 0; y < height; ++y) {
                const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
                for (int x = 0; x < width; ++x)
                    image.pixels.insert(image.pixels.end(), row + x * 4, row + x * 4 + 3);
            }
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        TTF_Quit();
        const char* keep = std::getenv("DEALER_SHOT_DIR");
        const std::string dir = keep && *keep ? keep : FreshDir("overlay_shot").string();
        std::string error;
        EXPECT_TRUE(PngFile::Write(dir + "/" + name, image, &error)) << error;
        return image;
    }

    static eng::Color At(const PngImage& img, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * img.width + x) * 3;
        return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2], 255};
    }
    // Pixels of a rectangle close to a colour (text drawn in it).
    static int CountNear(const PngImage& img, int x0, int x1, int y0, int y1, eng::Color c) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const eng::Color p = At(img, x, y);
                if (std::abs(p.r - c.r) < 40 && std::abs(p.g - c.g) < 40 &&
                    std::abs(p.b - c.b) < 40)
                    ++n;
            }
        return n;
    }
    static bool Dark(eng::Color c) { return c.r < 60 && c.g < 60 && c.b < 70; }

    // The state of the check: the interstitial without fill asked for once.
    void PlayToAFailedInterstitial() {
        network().SetFill(AdFormat::Interstitial, false);
        Launch();
        RunUntil(8.0);
        ads().ShowAd(AdController::AdType::INTERSTITIAL);
        DevOverlay::Open(world(), &kit->analytics()->recorder());
    }
};

constexpr eng::Color kWarning{255, 186, 84, 255};
constexpr eng::Color kText{255, 255, 255, 255};
constexpr eng::Color kGetButton{0x2e, 0x9e, 0x5b, 255};

}  // namespace

TEST_F(DevOverlayScreenshot, OpenAt1280x720BesideTheGameWithTheFailingSlotMarked) {
    PlayToAFailedInterstitial();
    const PngImage shot = Shoot(1280, 720, "overlay-1280x720.png");
    // The panel's dark backdrop on the left; on the right the cross promotion that stood in
    // for the interstitial, its green button beside the panel, not under it.
    EXPECT_TRUE(Dark(At(shot, 650, 700)));
    EXPECT_GT(CountNear(shot, 662, 1280, 480, 560, kGetButton), 5000);
    // Text on the panel: the why-not line and the failing slot in the warning colour, the
    // other rows in the text colour.
    EXPECT_GT(CountNear(shot, 0, 660, 60, 720, kWarning), 300);
    EXPECT_GT(CountNear(shot, 0, 660, 60, 720, kText), 2000);
}

TEST_F(DevOverlayScreenshot, OpenInANarrowWindowAcrossTheWholeWidth) {
    PlayToAFailedInterstitial();
    const PngImage shot = Shoot(400, 720, "overlay-400x720.png");
    EXPECT_TRUE(Dark(At(shot, 395, 700)));
    EXPECT_GT(CountNear(shot, 0, 400, 60, 720, kText), 2000);
}

/*
 * Checks simulated ads by the pixels they leave on a software surface, without a window. The
 * fixture attaches the ad network to a world, Run advances that world in fixed steps, and Pixel
 * draws its current state and reads one point back. Loading and showing take effect over world
 * steps, so the test runs the world between a request and its check.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

#include "app/render/FontCache.h"
#include "app/render/Renderer.h"
#include "platform/core/World.h"
#include "platform/services/adnetwork/SimulatedAdNetwork.h"

using namespace eng::adnet;

namespace {

// The test ads drawn by the game's own renderer onto a 640 x 360 memory surface.
class AdNetworkDrawTest : public testing::Test {
protected:
    static constexpr int kW = 640, kH = 360;

    // The order matters: fonts need SDL_ttf started, and the renderer is built on both the SDL
    // renderer and the font cache. A failed ASSERT leaves the later members null.
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        fonts = std::make_unique<FontCache>();
        std::string error;
        ASSERT_TRUE(fonts->Check(&error)) << error;
        renderer = std::make_unique<Renderer>(sdl, *fonts);
        world.SetScreenSize({kW, kH});
        network.Attach(world);
    }
    // Runs even when SetUp stopped early, hence the null checks. The renderer and fonts are
    // released by hand because as members they would outlive TTF_Quit and the SDL renderer.
    void TearDown() override {
        renderer.reset();
        fonts.reset();
        if (sdl)
            SDL_DestroyRenderer(sdl);
        if (surface)
            SDL_FreeSurface(surface);
        TTF_Quit();
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest step, so a product just under a whole number loses
        // none: 0.1 s gives 6.5, cut to 6 steps.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            world.Step(1.0f / 60.0f);
    }
    eng::Color Pixel(int x, int y) {
        renderer->Draw(world);
        SDL_RenderPresent(sdl);
        // A row is pitch bytes long, which may exceed the width times 4. RGBA32 fixes the byte
        // order as red, green, blue, alpha on any machine.
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], 255};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<Renderer> renderer;
    eng::World world;
    SimulatedAdNetwork network;
};

TEST_F(AdNetworkDrawTest, ABannerIsDrawnAtItsPlaceAndAFullScreenAdCoversEverything) {
    auto banner = network.CreateBannerView("sim-banner", AdSize::Banner(), AdPosition::Top);
    banner->LoadAd({});
    // Taken before the first step, as the background to compare the loaded banner with.
    const eng::Color before = Pixel(kW / 2, 4);
    Run(1.0);
    // The banner's yellow at the top middle, nothing of it at the bottom.
    const eng::Color top = Pixel(kW / 2 - 100, 4);
    EXPECT_GT(top.r, 200);
    EXPECT_GT(top.g, 150);
    EXPECT_LT(top.b, 120);
    EXPECT_NE(top.r, before.r);
    EXPECT_LT(Pixel(kW / 2 - 100, kH - 4).r, 100);

    auto ad = network.CreateInterstitialAd("sim-interstitial");
    ad->LoadAd({});
    Run(1.0);
    ad->Show();
    Run(0.1);
    // The dark backdrop over the banner, the red close button in the top right corner.
    EXPECT_LT(Pixel(kW / 2 - 100, 4).r, 60);
    const eng::Color close = Pixel(kW - 16, 42);
    // Loose bounds test for a mostly red pixel and leave the exact shade free.
    EXPECT_GT(close.r, 150);
    EXPECT_LT(close.g, 100);
}

}  // namespace

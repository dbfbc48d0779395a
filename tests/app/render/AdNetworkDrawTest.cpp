#include <gtest/gtest.h>

#include "SurfaceRendering.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

#include "app/render/FontCache.h"
#include "app/render/Renderer.h"
#include "platform/core/World.h"
#include "platform/services/adnetwork/SimulatedAdNetwork.h"

namespace {

// The test ads drawn by the game's own renderer onto a 640 x 360 memory surface.
class AdNetworkDrawTest : public SurfaceRendering {
protected:
    static constexpr int kW = 640, kH = 360;

    AdNetworkDrawTest() : SurfaceRendering(kW, kH) {}

    void SetUp() override {
        SurfaceRendering::SetUp();
        network.Attach(world);
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            world.Step(1.0f / 60.0f);
    }
    eng::adnet::SimulatedAdNetwork network;
};

TEST_F(AdNetworkDrawTest, ABannerIsDrawnAtItsPlaceAndAFullScreenAdCoversEverything) {
    auto banner = network.CreateBannerView("sim-banner", eng::adnet::AdSize::Banner(),
                                           eng::adnet::AdPosition::Top);
    banner->LoadAd({});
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
    EXPECT_GT(close.r, 150);
    EXPECT_LT(close.g, 100);
}

}  // namespace

/*
 * Draws the running world into an SDL surface in memory, saves it as a PNG and judges it by the
 * number of distinct colours inside a widget's rectangle. SetUp builds surface, SDL renderer,
 * fonts and Renderer on top of each other, then launches the app and enters the main menu. A check
 * brings a state about, lets the world run, calls Shoot and then Colours, which reads whatever the
 * last Shoot left on the surface. The suite runs once for each window size, and the portrait test
 * skips the sizes it does not need.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <memory>
#include <set>
#include <string>

#include "AdControllerFixture.h"
#include "FreshDir.h"
#include "app/render/FontCache.h"
#include "app/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "promo/CrossPromoManager.h"
#include "promo/CrossPromotionDialog.h"

// The promotions and the star dialog as the desktop draws them, at 1280x720 and in a narrow
// window: their pictures are drawn (not flat colours) inside the window. The pictures are kept
// under the test folder for a person to look at.

namespace {

struct Window {
    int width, height;
};

class PromoScreenshotTest : public AdControllerFixture, public testing::WithParamInterface<Window> {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        const Window w = GetParam();
        // Colours depends on this format: it reads a pixel as one Uint32 and finds it at y * width
        // + x, which needs four bytes a pixel and rows without padding.
        surface = SDL_CreateRGBSurfaceWithFormat(0, w.width, w.height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        fonts = std::make_unique<FontCache>();
        std::string error;
        ASSERT_TRUE(fonts->Check(&error)) << error;
        renderer = std::make_unique<Renderer>(sdl, *fonts);
        dir = FreshDir("promo_shots_" + std::to_string(w.width) + "x" + std::to_string(w.height));
        Launch();
        world().SetScreenSize({static_cast<float>(w.width), static_cast<float>(w.height)});
        RunUntil(8.0);
        world().LoadScene("MainMenu");
        RunFor(1.5);
    }
    // Users go before what they use: Renderer was given both the fonts and the SDL renderer, the
    // fonts must be closed before TTF_Quit, and the software renderer draws into the surface.
    void TearDown() override {
        AdControllerFixture::TearDown();
        renderer.reset();
        fonts.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }

    void Shoot(const std::string& name) {
        renderer->Draw(world());
        // SDL may hold drawing commands back in a queue. Presenting carries them out on the
        // surface, so it has to come before the save and before Colours reads the pixels.
        SDL_RenderPresent(sdl);
        const std::string file = (dir / (name + ".png")).string();
        EXPECT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
    }
    // Distinct colours inside a widget's rectangle on the last picture (a flat fill has one).
    size_t Colours(const eng::Widget& w) {
        const eng::Rect r = w.ScreenRect();
        EXPECT_GE(r.x, 0.0f) << w.gameObject().name() << " inside the window";
        EXPECT_LE(r.x + r.w, static_cast<float>(surface->w) + 0.5f) << w.gameObject().name();
        std::set<Uint32> colours;
        // Leaves out a border of two pixels and then takes every third pixel in both directions. A
        // widget at x = 10 with width 100 is sampled at 12, 15 and so on up to 105, which gives 32
        // columns. The result is therefore a lower bound on the colours present.
        for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.h) - 2; y += 3) {
            for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.w) - 2; x += 3) {
                if (x >= 0 && y >= 0 && x < surface->w && y < surface->h)
                    colours.insert(static_cast<const Uint32*>(surface->pixels)[y * surface->w + x]);
            }
        }
        return colours.size();
    }
    const eng::Widget& Named(const std::string& name) {
        eng::GameObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<eng::Widget>();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<Renderer> renderer;
    std::filesystem::path dir;
};

TEST_P(PromoScreenshotTest, APortraitWindowGetsThePortraitStarDialogInside) {
    if (GetParam().width != 960)
        GTEST_SKIP() << "one portrait window is enough";
    world().SetScreenSize({540, 960});
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    // A software renderer stays tied to the surface it was made for, so a new size needs all three
    // objects anew, in the size just given to the world. TearDown later frees these in place of
    // the first ones.
    surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<Renderer>(sdl, *fonts);
    ads().PromptRateMenu(true);
    RunFor(0.1);
    ASSERT_TRUE(world().Find("StarButton1")->GetComponent<eng::Button>()->Press());
    Shoot("stars_portrait");
    ASSERT_NE(world().Find("PotraitNativeAndroidRateDialogMenu"), nullptr);
    EXPECT_GT(Colours(Named("RateBox")), 5u);
    EXPECT_GT(Colours(Named("0")), 2u);
    std::cout << "pictures in " << dir << "\n";
}

TEST_P(PromoScreenshotTest, TheMenuPictureTheDialogsAndTheStarDialogAreDrawn) {
    Shoot("menu_widget");
    EXPECT_GT(Colours(Named("MenuAdPicture")), 20u);

    ads().ShowCrossPromo(false);
    RunFor(0.1);
    Shoot("dialog");
    CrossPromotionDialog* d =
        CrossPromoManager::instance->CPObbject1()->GetComponent<CrossPromotionDialog>();
    EXPECT_GT(Colours(*d->img_BG), 20u);
    EXPECT_GT(Colours(*d->img_Icon), 10u);
    ASSERT_TRUE(d->btn_Cross->Press());
    RunFor(0.1);

    ads().ShowCrossPromo(true);
    // At 2.5 seconds the countdown is still running, so the picture shows the locked dialog. The
    // 4.0 seconds further down bring it to 6.5, past the six-second lock, and only then is the
    // close button's press accepted.
    RunFor(2.5);
    Shoot("dialog_rewarded");
    // Fetched again, because the pointer from above belongs to the first dialog, which has been
    // closed and removed.
    d = CrossPromoManager::instance->CPObbject1()->GetComponent<CrossPromotionDialog>();
    EXPECT_GT(Colours(*d->crossPromoObj), 20u);
    RunFor(4.0);
    ASSERT_TRUE(d->btn_Cross->Press());
    RunFor(0.1);

    ads().PromptRateMenu(true);
    RunFor(0.1);
    ASSERT_TRUE(world().Find("StarButton3")->GetComponent<eng::Button>()->Press());
    Shoot("stars");
    EXPECT_GT(Colours(Named("3")), 2u) << "a star picture, not a flat fill";
    ASSERT_TRUE(world().Find("RateLaterButton")->GetComponent<eng::Button>()->Press());
    RunFor(0.1);

    world().LoadScene("GamePlay");
    RunFor(0.5);
    ASSERT_TRUE(world().Find("PauseButton")->GetComponent<eng::Button>()->Press());
    RunFor(2.0);
    Shoot("pause_video");
    EXPECT_GT(Colours(Named("PauseVideoPlayer")), 20u);
    std::cout << "pictures in " << dir << "\n";
}

INSTANTIATE_TEST_SUITE_P(Windows, PromoScreenshotTest,
                         testing::Values(Window{1280, 720}, Window{960, 720}),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and needs them to be unique, hence a plain x between the
                             // numbers.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

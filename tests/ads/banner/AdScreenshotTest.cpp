/*
 * Runs the game with its test ads, draws the world into memory and checks single pixels, colour
 * counts and widget rectangles. Positions and colours are read from the frame painter and the ad
 * widgets rather than written down, so the same checks hold for both screen sizes. Each test shows
 * its ads, runs the game on so that they load and are laid out, and then draws; the pixels it
 * reads are those of the last drawing.
 */
#include <cstdlib>
#include <string>

#include "AdControllerFixture.h"
#include "SoftwareScreen.h"
#include "ads/banner/BannerBgManager.h"
#include "platform/services/adnetwork/TestAdViews.h"
#include "platform/ui/Widget.h"

// The booted game with its test ads, drawn as a player sees them. With DEALER_SHOTS_DIR set,
// each picture is also saved there as a PNG to look at.

namespace {

using eng::adnet::TestAdViews;

class AdScreenshotTest : public AdControllerFixture, public testing::WithParamInterface<eng::Vec2> {
protected:
    // TTF_Init comes before the screen, whose renderer uses a font cache. The size is set as soon
    // as Launch has made the world, so the eight seconds that follow already run at the tested
    // size.
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        Launch();
        world().SetScreenSize(GetParam());
        RunUntil(8.0);
        screen = std::make_unique<SoftwareScreen>(Width(), Height());
        ASSERT_TRUE(screen->ok()) << SDL_GetError();
    }
    void TearDown() override {
        // The screen holds the font cache, so it has to go while SDL_ttf is still running.
        screen.reset();
        AdControllerFixture::TearDown();
        TTF_Quit();
    }
    int Width() const { return static_cast<int>(GetParam().x); }
    int Height() const { return static_cast<int>(GetParam().y); }
    void Draw(const std::string& name) {
        screen->Draw(world());
        if (const char* dir = std::getenv("DEALER_SHOTS_DIR")) {
            std::string error;
            // The size is part of the name, as in banner-1280x720.png, so the two runs of a test
            // do not overwrite each other's picture.
            const std::string file = std::string(dir) + "/" + name + "-" + std::to_string(Width()) +
                                     "x" + std::to_string(Height()) + ".png";
            EXPECT_TRUE(screen->Save(file, &error)) << error;
        }
    }
    // The named widget of a test ad, wholly on the screen.
    eng::Rect OnScreen(const std::string& name) {
        eng::GameObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name << " is not shown";
        auto* w = o ? o->GetComponent<eng::Widget>() : nullptr;
        EXPECT_NE(w, nullptr) << name;
        // A missing widget has already failed the test above; the empty rectangle lets the caller
        // finish without a null access.
        if (!w)
            return {};
        const eng::Rect r = w->ScreenRect();
        // Half a pixel of slack allows for layout that ends on fractions.
        EXPECT_GE(r.x, -0.5f) << name;
        EXPECT_GE(r.y, -0.5f) << name;
        EXPECT_LE(r.x + r.w, Width() + 0.5f) << name;
        EXPECT_LE(r.y + r.h, Height() + 0.5f) << name;
        return r;
    }
    eng::Color Centre(const eng::Rect& r) {
        // Pixel reads the surface without a range check, so the rectangle has to lie on the
        // screen.
        return screen->Pixel(static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h / 2));
    }
    // How many pixels of the rectangle are near this colour.
    int Count(const eng::Rect& r, eng::Color c) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
                const eng::Color p = screen->Pixel(x, y);
                // The differences of the three channels are added and alpha is ignored. Against
                // {200, 60, 60} a pixel {190, 80, 75} counts, with 10 + 20 + 15 = 45, while {230,
                // 90, 60} reaches 60 and does not. The slack takes in the softened edges of text.
                if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) < 60)
                    ++n;
            }
        return n;
    }

    std::unique_ptr<SoftwareScreen> screen;
};

TEST_P(AdScreenshotTest, ABannerSitsOnItsFrameWithTheAdLabel) {
    ads().ShowBanner();
    RunFor(1.0);
    Draw("banner");
    const BannerBgManager& p = *ads().bannerBGScript;
    ASSERT_TRUE(p.bannerTexture);
    const BannerFrame& frame = *p.bannerTexture;
    const int x = static_cast<int>(p.bannerPos.posX), y = static_cast<int>(p.bannerPos.posY);
    EXPECT_EQ(y + frame.height(), Height()) << "at the bottom";
    // The frame's border and its fill in the margin beside the banner.
    EXPECT_EQ(screen->Pixel(x + 1, y + frame.height() / 2), p.bannerBorderColor);
    EXPECT_EQ(screen->Pixel(x + frame.width() - 2, y + 1), p.bannerBorderColor);
    // Column 8 is past the frame's side border but still left of the banner, because the frame is
    // painted wider than the ad it surrounds.
    EXPECT_EQ(screen->Pixel(x + 8, y + frame.height() / 2), p.BannerColor);
    // The banner itself in the middle, above the frame.
    const eng::Rect banner = OnScreen(TestAdViews::BannerName(eng::adnet::AdFormat::Banner));
    const eng::Color body = Centre(banner);
    EXPECT_GT(body.r, 200);
    EXPECT_LT(body.b, 120);
    // The label's light text in its corner of the frame.
    const eng::Rect label{p.bannerPos.labelX, p.bannerPos.labelY, static_cast<float>(p.label_Widht),
                          static_cast<float>(p.label_Height)};
    EXPECT_GT(Count(label, p.adLabelColor), 5);

    // Frames drawn again and again make no new textures.
    const long made = screen->renderer().gui().texturesCreated();
    // One frame is on show, so one texture is expected; the loop below then proves that it is
    // reused.
    EXPECT_EQ(made, 1);
    for (int i = 0; i < 10; ++i) {
        RunFor(1.0 / 60);
        screen->Draw(world());
    }
    EXPECT_EQ(screen->renderer().gui().texturesCreated(), made);
    ads().HideBannerAd();
    RunFor(1.0 / 60);
    screen->Draw(world());
    EXPECT_EQ(screen->renderer().gui().texturesKept(), 0u) << "a frame no longer drawn goes";
}

TEST_P(AdScreenshotTest, TheNativeRectangleAndTheAdaptiveBannerHaveTheirFrames) {
    ads().nativebannerPosition = 6;  // in the middle, clear of the adaptive banner
    ads().ShowNativebanner();
    ads().ShowAdaptivebanner();
    RunFor(1.0);
    Draw("native-adaptive");
    const BannerBgManager& p = *ads().bannerBGScript;
    ASSERT_TRUE(p.nativeTexture);
    ASSERT_TRUE(p.adaptiveTexture);
    const eng::Rect native = OnScreen(TestAdViews::BannerName(eng::adnet::AdFormat::Native));
    EXPECT_GT(Centre(native).r, 200);
    EXPECT_EQ(screen->Pixel(static_cast<int>(p.nativePos.posX) + 1,
                            static_cast<int>(p.nativePos.posY) + 10),
              p.nativeBorderColor);
    OnScreen(TestAdViews::BannerName(eng::adnet::AdFormat::Adaptive));
    // The adaptive frame starts at the left edge of the screen with a side border one column wide,
    // so column 0 is border and column 4 is already fill.
    EXPECT_EQ(screen->Pixel(0, static_cast<int>(p.adaptivePos.posY) + 10), p.adaptiveBorderColor);
    EXPECT_EQ(screen->Pixel(4, static_cast<int>(p.adaptivePos.posY) + 10), p.adaptiveColor);
}

TEST_P(AdScreenshotTest, ARewardedTestAdCoversTheGameWithItsNameCountDownAndClose) {
    ads().ShowBanner();
    RunFor(1.0);
    // This ad comes straight from the network, not through the controller, and needs time to load
    // before it can be shown.
    auto ad = network().CreateRewardedAd("sim-rewarded");
    ad->LoadAd({});
    RunFor(1.0);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    RunFor(0.1);
    Draw("rewarded");
    const eng::Rect all = OnScreen(TestAdViews::kFullScreenName);
    EXPECT_EQ(all.w, Width());
    EXPECT_EQ(all.h, Height());
    // Nothing of the game or of the banner's frame shows through.
    const BannerBgManager& p = *ads().bannerBGScript;
    // This point is in the left border of the banner's frame, so finding another colour there
    // shows that the ad covers it.
    EXPECT_NE(screen->Pixel(static_cast<int>(p.bannerPos.posX) + 1, Height() - 5),
              p.bannerBorderColor);
    const eng::Rect close = OnScreen(TestAdViews::kCloseName);
    EXPECT_GT(Count(close, {200, 60, 60, 255}), close.w * close.h / 2) << "the red close button";
    const eng::Rect timer = OnScreen(TestAdViews::kTimerName);
    EXPECT_GT(Count(timer, {240, 240, 240, 255}), 20) << "the count-down is written";
    // A search backwards from position 0 can match only at the start, so the result 0 means that
    // the text begins with these words.
    EXPECT_EQ(world()
                  .Find(TestAdViews::kTimerName)
                  ->GetComponent<eng::Label>()
                  ->text.rfind("Reward in ", 0),
              0u);
    const eng::Rect caption = OnScreen("TestAdCaption");
    EXPECT_GT(Count(caption, {240, 240, 240, 255}), 100) << "the format's name is written";
}

INSTANTIATE_TEST_SUITE_P(Screens, AdScreenshotTest,
                         testing::Values(eng::Vec2{1280, 720}, eng::Vec2{480, 640}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are written as whole numbers, as in 1280x720.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace

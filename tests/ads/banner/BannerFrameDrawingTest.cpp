/*
 * Checks what the frame painter draws in a GUI pass by recording the pictures and texts instead of
 * putting them on a screen. The tests show or hide ads through the controller, let the game run or
 * leave it standing, then make a pass and compare the record with the painter's fields. Pictures
 * are told apart by serial number, so a frame that was painted again shows up even if it looks the
 * same. Further tests cover the simulated phones and what switching ads off does to banners on
 * show.
 */
#include "AdControllerFixture.h"
#include "RecordingGuiPainter.h"
#include "ads/banner/BannerBgManager.h"
#include "ads/util/AdConstants.h"
#include "platform/ui/GuiPass.h"

using Sim = BannerBgManager::SimDevice;

namespace {

// The booted game's frame painter asked to draw, pass by pass, into a recording painter.
class BannerFrameDrawingTest : public AdControllerFixture {
protected:
    void SetUp() override {
        Launch();
        RunUntil(8.0);
    }
    void TearDown() override {
        // The simulated phone is a static setting that would stay on for the next test, so it is
        // reset here, where a failed assertion cannot skip it.
        BannerBgManager::Sim = Sim::None;
        AdControllerFixture::TearDown();
    }
    // Shows no ad itself, so each test decides which kinds have a frame.
    BannerBgManager& Painter() {
        EXPECT_TRUE(ads().bannerBGScript);
        return *ads().bannerBGScript;
    }
    // One drawing pass of the whole world.
    RecordingGuiPainter& Pass() {
        // Without clearing, the record would add up over several passes. The returned reference is
        // to the same recorder each time, so a new pass replaces what an earlier one returned.
        painter.Clear();
        eng::GuiPass::Run(world(), painter);
        return painter;
    }
    RecordingGuiPainter painter;
};

TEST_F(BannerFrameDrawingTest, EachPassDrawsThePaintedFramesAndTheirLabelsAtTheirPositions) {
    ads().ShowBanner();
    ads().ShowNativebanner();
    RunFor(1.0);
    BannerBgManager& p = Painter();
    ASSERT_TRUE(p.bannerTexture);
    ASSERT_TRUE(p.nativeTexture);
    // Kept from before the passes, so that a picture painted anew during one of them would no
    // longer match.
    const std::uint64_t banner = p.bannerTexture->serial(), native = p.nativeTexture->serial();
    EXPECT_NE(banner, native);

    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const RecordingGuiPainter& drawn = Pass();
        ASSERT_EQ(drawn.pictures.size(), 2u);
        // The banner is recorded before the native frame, and the labels follow the same order.
        const auto& frame = drawn.pictures[0];
        EXPECT_EQ(frame.serial, banner) << "the same picture, not painted again";
        EXPECT_EQ(frame.width, p.bannerTexture->width());
        EXPECT_EQ(frame.firstPixel, p.bannerBorderColor);
        EXPECT_EQ(frame.r.x, p.bannerPos.posX);
        EXPECT_EQ(frame.r.y, p.bannerPos.posY);
        EXPECT_EQ(frame.r.w, p.bannerWidht);
        EXPECT_EQ(frame.r.h, p.bannerHeight);
        EXPECT_EQ(frame.r.y + frame.r.h, world().screenSize().y) << "at the bottom";
        EXPECT_EQ(drawn.pictures[1].serial, native);

        ASSERT_EQ(drawn.texts.size(), 2u);
        const auto& label = drawn.texts[0];
        EXPECT_EQ(label.text, "AD");
        EXPECT_EQ(label.r.x, p.bannerPos.labelX);
        EXPECT_EQ(label.r.y, p.bannerPos.labelY);
        EXPECT_EQ(label.r.w, p.label_Widht);
        EXPECT_EQ(label.r.h, p.label_Height);
        EXPECT_TRUE(label.style.bold);
        EXPECT_EQ(label.style.fontSize, p.label_FontSize);
        EXPECT_EQ(label.style.color, p.adLabelColor);
    }
}

TEST_F(BannerFrameDrawingTest, AFrameSizedJustBeforeThePassIsPaintedAndDrawnInIt) {
    ads().ShowAdaptivebanner();
    BannerBgManager& p = Painter();
    // No game frame has run since the request, so the picture is still missing and the pass itself
    // has to paint it.
    ASSERT_FALSE(p.adaptiveTexture);
    const RecordingGuiPainter& drawn = Pass();
    ASSERT_TRUE(p.adaptiveTexture);
    ASSERT_EQ(drawn.pictures.size(), 1u);
    EXPECT_EQ(drawn.pictures[0].serial, p.adaptiveTexture->serial());
    EXPECT_EQ(drawn.pictures[0].r.x, 0);
    EXPECT_EQ(drawn.pictures[0].r.w, world().screenSize().x);
    EXPECT_EQ(drawn.pictures[0].r.h, p.adaptiveBannerHeight);
}

TEST_F(BannerFrameDrawingTest, NothingIsDrawnWhileBackgroundsAreOffAndAHiddenKindGoes) {
    ads().ShowBanner();
    ads().ShowNativebanner();
    RunFor(1.0);
    BannerBgManager& p = Painter();
    ads().showBannerBackground = false;
    EXPECT_TRUE(Pass().pictures.empty());
    EXPECT_TRUE(painter.texts.empty());

    ads().showBannerBackground = true;
    // No game frame runs in between, so both pictures must have outlasted the time the switch was
    // off.
    EXPECT_EQ(Pass().pictures.size(), 2u);
    const std::uint64_t before = p.bannerTexture->serial();
    ads().HideBannerAd();
    // With the banner gone the native frame is the only picture and moves up to index 0.
    ASSERT_EQ(Pass().pictures.size(), 1u);
    EXPECT_EQ(painter.pictures[0].serial, p.nativeTexture->serial());

    ads().ShowBanner();  // shown again: measured again and painted anew
    RunFor(0.1);
    ASSERT_EQ(Pass().pictures.size(), 2u);
    // Hiding dropped the old picture, so the banner comes back with a new serial.
    EXPECT_NE(painter.pictures[0].serial, before);
    EXPECT_EQ(painter.pictures[0].serial, p.bannerTexture->serial());
}

TEST_F(BannerFrameDrawingTest, ASimulatedPhoneMovesBannerAndNativeByWhatItsSafeAreaTakes) {
    // Set before the game runs, so that the check in each frame can record the phone's safe area.
    BannerBgManager::Sim = Sim::iPhoneX;
    ads().ShowBanner();
    ads().ShowAdaptivebanner();
    RunFor(1.0);
    BannerBgManager& p = Painter();
    const eng::Vec2 screen = world().screenSize();  // landscape
    // The phone's rectangle is held as shares of the screen, so it scales with the window.
    const eng::ScreenRect safe{0.0541872f * screen.x, 0.056f * screen.y, 0.8916256f * screen.x,
                               0.944f * screen.y};
    EXPECT_EQ(p.LastSafeArea, safe) << "recorded by the per-frame check";

    const RecordingGuiPainter& drawn = Pass();
    EXPECT_EQ(p.SafeAreaRect, safe);
    ASSERT_EQ(drawn.pictures.size(), 2u);
    // The shift is all the width the safe area leaves out, at both sides together: 1 - 0.8916256 =
    // 0.1083744 of the screen, or about 139 pixels on a width of 1280.
    const float shift = screen.x - safe.width;
    EXPECT_FLOAT_EQ(drawn.pictures[0].r.x, p.bannerPos.posX + shift);
    EXPECT_FLOAT_EQ(drawn.texts[0].r.x, p.bannerPos.labelX + shift);
    EXPECT_EQ(drawn.pictures[1].r.x, 0) << "the adaptive frame is not moved";

    world().SetScreenSize({720, 1280});  // turned upright: the portrait rectangle
    // The shape of the screen picks the rectangle at the time of the call, with no frame run in
    // between. At 720 by 1280 it starts at about 53.6 and is about 1157 high.
    EXPECT_EQ(p.GetSafeArea(), (eng::ScreenRect{0, 0.0418719f * 1280, 720, 0.9039409f * 1280}));
}

TEST_F(BannerFrameDrawingTest, PhoneNamesForTheDeveloperSetting) {
    // Case does not matter, but the name must be complete: Pixel3XL without its ending matches
    // neither of the two Pixel entries. The name none is a valid choice and differs from an
    // unknown name, which gives no value.
    const std::pair<const char*, std::optional<Sim>> cases[] = {
        {"none", Sim::None},
        {"iPhoneX", Sim::iPhoneX},
        {"IPHONEXSMAX", Sim::iPhoneXsMax},
        {"pixel3xl_lsl", Sim::Pixel3XL_LSL},
        {"Pixel3XL_LSR", Sim::Pixel3XL_LSR},
        {"Pixel3XL", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, sim] : cases)
        EXPECT_EQ(BannerBgManager::ParseSimDevice(name), sim) << name;
}

TEST_F(BannerFrameDrawingTest, SwitchingAdsOffTakesTheStandardBannerDownWhileTheControllerLives) {
    ads().ShowBanner();
    ads().ShowNativebanner();
    RunFor(1.0);
    ASSERT_TRUE(ads().IsBannerAdAvailable());
    AdConstants::disableAds();
    // Checked with no time run in between, so the banner has to be gone when the call returns.
    EXPECT_FALSE(ads().IsBannerAdAvailable());
    EXPECT_EQ(Painter().bannerWidht, 0);
    EXPECT_TRUE(ads().IsNativeBannerAdAvailable()) << "only the standard banner";

    // Ads have to be on again before the banner can be shown for the second case, where rating the
    // app takes it down.
    AdConstants::EnableAds();
    ads().ShowBanner();
    RunFor(1.0);
    ASSERT_TRUE(ads().IsBannerAdAvailable());
    AdConstants::userHasRatedApp();
    EXPECT_FALSE(ads().IsBannerAdAvailable());

    // Ending the session destroys the controller, so the last call has to manage without one.
    session.reset();
    EXPECT_FALSE(AdConstants::destroyStandardBanner) << "cleared with the controller";
    AdConstants::disableAds();  // no controller: only the switch is stored
}

}  // namespace

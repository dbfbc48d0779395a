/*
 * Checks how the frame painter sizes, places, paints and clears the frames behind banner ads, by
 * reading its public fields after calls on the controller. A request sets a frame's size at once,
 * and a later game frame paints the picture and adds the margins to that size. The tests therefore
 * read sizes either before or after letting the game run, and the difference is what they check.
 * The last test starts a second session from a changed scene to see which painter the controller
 * takes.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "AdControllerFixture.h"
#include "ads/banner/BannerBgManager.h"
#include "ads/util/AdConstants.h"
#include "platform/services/adnetwork/TestAdViews.h"

using Kind = AdController::BannerAdTypes;

namespace {

// The booted game (its controller draws frames) with one painter to ask directly.
class BannerBgManagerTest : public AdControllerFixture {
protected:
    void SetUp() override {
        Launch();
        RunUntil(8.0);
        // With backgrounds off no frame would be painted, and the later checks would fail for the
        // wrong reason.
        ASSERT_TRUE(ads().showBannerBackground);
    }
    BannerBgManager& Painter() {
        // Getting the painter also requests a standard banner. No time passes here, so a test
        // starts with that frame sized but not yet painted.
        ads().ShowBanner();
        EXPECT_TRUE(ads().bannerBGScript);
        return *ads().bannerBGScript;
    }
    // Lengths in the tests are given at 160 dots per inch and become pixels as Dpi() * length /
    // 160. At 2 pixels per point this returns 320, and a length of 290 becomes 580 pixels.
    float Dpi() { return eng::adnet::TestAdViews::PixelsPerPoint(world().screenSize()) * 160.0f; }
};

}  // namespace

TEST_F(BannerBgManagerTest, TheBottomFrameOfTheWorkedExample) {
    BannerBgManager& p = Painter();
    const eng::Vec2 texture{640, 120}, screen{1080, 1920};
    BannerBgManager::BannerPositionValues v = p.GetBannerPosition(1, texture, false, 0, screen);
    // The frame is centred, (1080 - 640) / 2 = 220, and ends at the bottom, 1920 - 120 = 1800. The
    // label starts 20 before the right edge, 220 + 640 - 20 = 840, and 3 below the top edge.
    EXPECT_EQ(v.posX, 220);
    EXPECT_EQ(v.posY, 1800);
    EXPECT_EQ(v.labelX, 840);
    EXPECT_EQ(v.labelY, 1803);

    ads().HasSmartbanner = true;
    // The smart banner moves the label another 15 to the left, 840 - 15 = 825.
    EXPECT_EQ(p.GetBannerPosition(1, texture, false, 0, screen).labelX, 825);
    EXPECT_EQ(p.GetBannerPosition(1, texture, false, 2, screen).labelX, 840)
        << "the smart-banner label applies to BANNER only";
}

TEST_F(BannerBgManagerTest, PositionsByPlaceAndAdaptiveFramesStartAtTheLeftEdge) {
    BannerBgManager& p = Painter();
    const eng::Vec2 texture{641, 121}, screen{1081, 1921};  // odd sizes: halves truncate
    struct Case {
        int pos;
        float posX, posY, labelX, labelY;
    };
    // Places 0 and 1 are top and bottom centre, 2 and 3 the top corners, 4 and 5 the bottom
    // corners, left before right, and 6 is the middle. A frame on the right has its label 3 inside
    // its left edge, 440 + 3 = 443; the others have it 20 before their right edge. The label is 3
    // below the top of a bottom frame and otherwise 15 above the lower edge, as in 900 + 121 - 15
    // = 1006. Place 9 is none of these and gives zeros.
    const Case cases[] = {
        {0, 220, 0, 841, 106},    {1, 220, 1800, 841, 1803}, {2, 0, 0, 621, 106},
        {3, 440, 0, 443, 106},    {4, 0, 1800, 621, 1803},   {5, 440, 1800, 443, 1803},
        {6, 220, 900, 841, 1006}, {9, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        const auto v = p.GetBannerPosition(c.pos, texture, false, 0, screen);
        EXPECT_EQ(v.posX, c.posX);
        EXPECT_EQ(v.posY, c.posY);
        EXPECT_EQ(v.labelX, c.labelX);
        EXPECT_EQ(v.labelY, c.labelY);
        EXPECT_EQ(p.GetBannerPosition(c.pos, texture, false, 1, screen).posX, 0);
    }
}

TEST_F(BannerBgManagerTest, AFrameIsSizedFromTheViewAndClearedByHideButNotByAFailedLoad) {
    BannerBgManager& p = Painter();
    ASSERT_TRUE(ads().IsBannerAdAvailable());
    // Nothing is painted yet, so the size is that of the view without a margin.
    EXPECT_EQ(p.bannerWidht, ads().bannerView->GetWidthInPixels());
    EXPECT_EQ(p.bannerHeight, ads().bannerView->GetHeightInPixels());
    EXPECT_GT(p.bannerWidht, 0);

    ads().HideBannerAd();
    EXPECT_EQ(p.bannerWidht, 0);
    EXPECT_EQ(p.bannerHeight, 0);
    EXPECT_FALSE(p.bannerTexture);
    // Hiding clears the frame but keeps the loaded ad.
    EXPECT_TRUE(ads().IsBannerAdAvailable());

    network().SetFill(eng::adnet::AdFormat::Native, false);
    ads().ShowNativebanner();
    // Taken before the game runs on, because painting adds the margin to this same field.
    const float nativeWidth = p.nativeWidht;
    EXPECT_GT(nativeWidth, 0);
    RunFor(2.0);
    EXPECT_FALSE(ads().IsNativeBannerAdAvailable());
    ASSERT_TRUE(p.nativeTexture) << "the frame marks the place of a failed banner";
    EXPECT_EQ(p.nativeWidht, nativeWidth + 30) << "painted once, with its margin";
    ads().HideAdmobNativeAd();
    EXPECT_TRUE(p.nativeTexture) << "the view-only operations leave the frame";
}

TEST_F(BannerBgManagerTest, WithoutTheFrameworksInternetTheNativeFrameTakesItsDefault) {
    BannerBgManager& p = Painter();
    AdConstants::isInternetAvaialble = false;
    ads().ShowBannerAd(Kind::NATIVE);
    EXPECT_FALSE(ads().IsNativeBannerAdAvailable());
    // No view was made to measure, so the frame falls back to 270 by 230 at 160 dots per inch.
    EXPECT_FLOAT_EQ(p.nativeWidht, Dpi() * 270 / 160);
    EXPECT_FLOAT_EQ(p.nativeHeight, Dpi() * 230 / 160);

    ads().HasSmartbanner = true;
    ads().ShowBannerAd(Kind::NATIVE);
    EXPECT_FLOAT_EQ(p.nativeWidht, world().screenSize().x);
}

TEST_F(BannerBgManagerTest, ASecondRequestDuringTheLoadSetsTheDefaultFrame) {
    BannerBgManager& p = Painter();  // the first request is in flight
    ads().ShowBanner();
    // The first request is still loading, so the second sends nothing to the network and replaces
    // the measured size with the default one.
    EXPECT_FLOAT_EQ(p.bannerWidht, Dpi() * 290 / 160);
    EXPECT_FLOAT_EQ(p.bannerHeight, Dpi() * 30 / 160);
    EXPECT_EQ(network().RequestCount(eng::adnet::AdFormat::Banner), 1);
}

TEST_F(BannerBgManagerTest, FramesArePaintedOnceWithTheirMarginsAndBorders) {
    BannerBgManager& p = Painter();
    ads().ShowAdaptivebanner();
    // These are the sizes before painting, which widens the banner's frame by 30 and heightens it
    // by 20.
    const float bannerW = p.bannerWidht, bannerH = p.bannerHeight;
    const float adaptiveH = p.adaptiveBannerHeight;
    RunFor(0.1);
    ASSERT_TRUE(p.bannerTexture);
    ASSERT_TRUE(p.adaptiveTexture);
    EXPECT_EQ(p.bannerWidht, bannerW + 30);
    EXPECT_EQ(p.bannerHeight, bannerH + 20);
    EXPECT_EQ(p.adaptiveBannerWidht, world().screenSize().x);
    EXPECT_EQ(p.adaptiveBannerHeight, adaptiveH + 30);
    EXPECT_EQ(p.adaptivePos.posX, 0);

    const BannerFrame* painted = p.bannerTexture.get();
    EXPECT_EQ(painted->width(), static_cast<int>(p.bannerWidht));
    // The side border covers columns 0 to 2, so column 3 is the first with the fill colour.
    EXPECT_EQ(painted->Pixel(2, 10), p.bannerBorderColor);
    EXPECT_EQ(painted->Pixel(3, 10), p.BannerColor);
    EXPECT_EQ(painted->Pixel(painted->width() - 3, 10), p.bannerBorderColor);
    EXPECT_EQ(painted->Pixel(10, painted->height() - 1), p.bannerBorderColor);
    const BannerFrame& spanning = *p.adaptiveTexture;
    EXPECT_EQ(spanning.Pixel(0, 10), p.adaptiveBorderColor);
    EXPECT_EQ(spanning.Pixel(1, 10), p.adaptiveColor) << "the side border is one column";

    RunFor(0.5);
    EXPECT_EQ(p.bannerTexture.get(), painted) << "an existing picture is not painted again";
    // A second painting would have added the margin again and made this 60 wider.
    EXPECT_EQ(p.bannerWidht, bannerW + 30);
}

TEST_F(BannerBgManagerTest, NothingIsPaintedWhileBackgroundsAreOff) {
    BannerBgManager& p = Painter();
    // The banner's size is already set, so only the switch keeps the next frames from painting it.
    ads().showBannerBackground = false;
    RunFor(0.1);
    EXPECT_FALSE(p.bannerTexture);
    EXPECT_FALSE(p.showBannerBg);
}

TEST_F(BannerBgManagerTest, ASafeAreaChangeIsRecordedOnceAndLiftsTheBottomLeftFrame) {
    BannerBgManager& p = Painter();
    eng::DeviceInfo* device = world().services().device;
    ASSERT_NE(device, nullptr);
    p.Logging = true;
    device->SetSafeArea({10, 0, 0, 48});
    RunFor(0.1);
    const eng::Vec2 screen = world().screenSize();
    // The insets of 10 at the left and 48 at the bottom become the rectangle's origin: its y
    // counts up from the bottom of the screen.
    EXPECT_EQ(p.LastSafeArea, (eng::ScreenRect{10, 48, screen.x - 10, screen.y - 48}));
    // The line is expected to give the whole screen from 0, 0 and not the inset rectangle.
    const std::string line = "New safe area applied to " + ads().gameObject().name() +
                             ": x=0, y=0, w=" + std::to_string(static_cast<int>(screen.x)) +
                             ", h=" + std::to_string(static_cast<int>(screen.y)) +
                             " on full extents w=" + std::to_string(static_cast<int>(screen.x)) +
                             ", h=" + std::to_string(static_cast<int>(screen.y));
    EXPECT_TRUE(Logged(line)) << "the painter keeps neither extent in its log";

    eng::Log::ClearLines();
    RunFor(0.5);
    EXPECT_FALSE(Logged("New safe area applied to")) << "nothing changed";

    const auto v = p.GetBannerPosition(4, {300, 100}, false, 2, {1080, 1920});
    // The frame ends above the bottom inset: 1920 - 100 - 48 = 1772.
    EXPECT_EQ(v.posY, 1920 - 100 - 48);
}

// The controller takes its painter when it is created, before any banner call: the one the
// scene puts on its object (with that scene's border), or else a new one; never a second.
TEST_F(BannerBgManagerTest, TheControllerTakesItsObjectsPainterOrANewOneWhenCreated) {
    ASSERT_TRUE(ads().bannerBGScript) << "the logo scene's object has none: a new one";
    EXPECT_EQ(ads().bannerBGScript->LastScreenSize.x, world().screenSize().x) << "refreshed";

    std::ifstream file(std::string(DEALER_DATA_DIR) + "/scenes/Logo.json");
    nlohmann::json logo = nlohmann::json::parse(file);
    bool placed = false;
    for (auto& object : logo["objects"]) {
        if (object.value("name", "") == "AdController") {
            // The unusual border of 7 marks the scene's own painter, so a new one made in its
            // place would be noticed.
            object["components"].push_back({{"type", "BannerBgManager"}, {"borderWidth", 7}});
            placed = true;
        }
    }
    ASSERT_TRUE(placed);
    // An assignment alone would build the new session while the old one still lived. The changed
    // scene is then put in before Boot, which has to find it.
    session.reset();
    session = std::make_unique<GameSession>(store, *kit);
    world().resources().PutScene("Logo", logo);
    session->Boot();
    ASSERT_TRUE(ads().bannerBGScript);
    EXPECT_EQ(ads().bannerBGScript->borderWidth, 7);
    EXPECT_EQ(world().FindObjectsOfType<BannerBgManager>(true).size(), 1u);
    ads().ShowBanner();
    EXPECT_EQ(world().FindObjectsOfType<BannerBgManager>(true).size(), 1u);
    EXPECT_EQ(ads().bannerBGScript->borderWidth, 7);
}

/*
 * Checks banner views: their size in pixels, their place on screen, and the callbacks they raise
 * while loading, hiding, showing and being tapped. Unlike a full-screen ad, a banner shows itself
 * when its load completes, so the impression is paid at that moment unless the game has hidden it.
 * The fixture fixes the screen at 1280 x 720, and the tests compare the journal of callbacks and
 * the rectangle of the shown widget with values worked out from that size.
 */
#include <gtest/gtest.h>

#include "AdNetworkFixture.h"
#include "platform/ui/Widget.h"

using namespace eng::adnet;
using Strings = std::vector<std::string>;

namespace {

class AdNetworkBannerTest : public AdNetworkFixture {
protected:
    // Runs after the base constructor has attached the network. The pixel values in the tests
    // below depend on this size.
    AdNetworkBannerTest() { world.SetScreenSize({1280.0f, 720.0f}); }

    // The name goes in front of each entry, so that two banners can share one journal and still be
    // told apart.
    void Subscribe(BannerView& view, const std::string& name) {
        view.OnAdLoaded.Add(Note(name + " loaded"));
        view.OnAdFailedToLoad.Add(
            [this, name](const AdError& e) { Record(name + " failed " + std::to_string(e.code)); });
        view.OnAdOpening.Add(Note(name + " opening"));
        view.OnAdPaid.Add([this, name](const AdValue& v) {
            Record(name + " paid " + std::to_string(v.valueMicros));
        });
    }
    // Gives an empty rectangle when no object of that name is shown, instead of following a null
    // pointer.
    eng::Rect ScreenRect(const std::string& name) {
        eng::GameObject* o = Shown(name);
        return o ? o->GetComponent<eng::Widget>()->ScreenRect() : eng::Rect{};
    }
};

TEST_F(AdNetworkBannerTest, StandardBannerShowsItselfOnceLoadedAtItsPosition) {
    auto view = network.CreateBannerView("sim-banner", AdSize::Banner(), AdPosition::Bottom);
    Subscribe(*view, "banner");
    // 720 pixels for a 400-point screen: 1.8 pixels a point, known before loading.
    EXPECT_FLOAT_EQ(view->GetWidthInPixels(), 576.0f);
    EXPECT_FLOAT_EQ(view->GetHeightInPixels(), 90.0f);
    view->LoadAd({});
    // Run rounds to whole frames: 0.98 s gives 59 and 0.02 s gives 1, so the banner must appear
    // exactly on frame 60, at 1 s.
    Run(0.98);
    EXPECT_EQ(Shown("TestBanner"), nullptr);
    Run(0.02);
    EXPECT_EQ(Journal(), (Strings{"banner loaded", "banner paid 1234"}));
    ASSERT_NE(Shown("TestBanner"), nullptr);
    const eng::Rect r = ScreenRect("TestBanner");
    EXPECT_NEAR(r.w, 576.0f, 0.5f);
    EXPECT_NEAR(r.h, 90.0f, 0.5f);
    // Centred, the left edge is at (1280 - 576) / 2 = 352, and the bottom edge touches the
    // screen's.
    EXPECT_NEAR(r.x, (1280.0f - 576.0f) / 2.0f, 0.5f);
    EXPECT_NEAR(r.y + r.h, 720.0f, 0.5f);
    EXPECT_EQ(network.RequestCount(AdFormat::Banner), 1);
    EXPECT_EQ(network.ShowCount(AdFormat::Banner), 1);
    EXPECT_EQ(view->GetResponseInfo().mediationAdapterClassName, "SimulatedAdapter");
}

TEST_F(AdNetworkBannerTest, PositionsPlaceTheBannerAtTheirEdgeOrCorner) {
    // The right-hand positions start at 1280 - 576 = 704, the bottom ones at 720 - 90 = 630, and
    // the centre is half of each: 352 and 315.
    struct Case {
        AdPosition position;
        float x, y;  // top-left corner in pixels of a 576 x 90 banner
    } cases[] = {
        {AdPosition::Top, 352, 0},        {AdPosition::Bottom, 352, 630},
        {AdPosition::TopLeft, 0, 0},      {AdPosition::TopRight, 704, 0},
        {AdPosition::BottomLeft, 0, 630}, {AdPosition::BottomRight, 704, 630},
        {AdPosition::Center, 352, 315},
    };
    for (const Case& c : cases) {
        auto view = network.CreateBannerView("sim-banner", AdSize::Banner(), c.position);
        view->LoadAd({});
        Run(1.0);
        const eng::Rect r = ScreenRect("TestBanner");
        EXPECT_NEAR(r.x, c.x, 0.5f) << static_cast<int>(c.position);
        EXPECT_NEAR(r.y, c.y, 0.5f) << static_cast<int>(c.position);
        // The frame after Destroy removes the old object; the next case looks a banner up by the
        // same name and must not find this one.
        view->Destroy();
        Frame();
    }
}

TEST_F(AdNetworkBannerTest, HideAndShowKeepTheViewAndPayOnlyTheFirstImpression) {
    auto view = network.CreateBannerView("sim-banner", AdSize::Banner(), AdPosition::Top);
    Subscribe(*view, "banner");
    view->LoadAd({});
    Run(1.0);
    view->Hide();
    EXPECT_EQ(Shown("TestBanner"), nullptr);
    // The hidden banner still exists: this search finds it although the search for a shown object
    // does not.
    EXPECT_EQ(world.FindAllByName("TestBanner").size(), 1u);
    view->Show();
    EXPECT_NE(Shown("TestBanner"), nullptr);
    Run(0.5);
    EXPECT_EQ(Journal(), (Strings{"banner loaded", "banner paid 1234"}));
    EXPECT_EQ(network.ShowCount(AdFormat::Banner), 1);
    view->Destroy();
    Frame();
    EXPECT_TRUE(world.FindAllByName("TestBanner").empty());
}

// Hiding during the load does not cancel it: the loaded callback comes on time, while the object
// and its payment wait for Show.
TEST_F(AdNetworkBannerTest, ABannerHiddenWhileLoadingAppearsAndPaysWhenShown) {
    auto view = network.CreateBannerView("sim-banner", AdSize::Banner(), AdPosition::Top);
    Subscribe(*view, "banner");
    view->LoadAd({});
    view->Hide();
    Run(1.0);
    EXPECT_EQ(Journal(), Strings{"banner loaded"});
    EXPECT_EQ(Shown("TestBanner"), nullptr);
    view->Show();
    Frame();
    EXPECT_NE(Shown("TestBanner"), nullptr);
    EXPECT_EQ(Journal().back(), "banner paid 1234");
}

TEST_F(AdNetworkBannerTest, AdaptiveBannerUsesTheBannerUnitAcrossTheWholeWidth) {
    const AdSize size =
        AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
    auto view = network.CreateBannerView("sim-banner", size, AdPosition::Bottom);
    Subscribe(*view, "adaptive");
    EXPECT_FLOAT_EQ(view->GetWidthInPixels(), 1280.0f);
    // 1280 pixels at 1.8 a point are 711.1 points, cut to 711.
    EXPECT_EQ(view->GetAdSize().Height(), AdSize::AnchoredAdaptiveHeight(711));
    view->LoadAd({});
    Run(1.0);
    EXPECT_EQ(Journal(), (Strings{"adaptive loaded", "adaptive paid 1234"}));
    EXPECT_NE(Shown("TestAdaptiveBanner"), nullptr);
    EXPECT_NEAR(ScreenRect("TestAdaptiveBanner").w, 1280.0f, 0.5f);
    // The size, not the unit, decides the format the request is counted under.
    EXPECT_EQ(network.RequestCount(AdFormat::Adaptive), 1);
    EXPECT_EQ(network.RequestCount(AdFormat::Banner), 0);
    // Its own fill setting, though it shares the unit.
    network.SetFill(AdFormat::Adaptive, false);
    // Drops the first load's entries, so the comparison below sees only the two new requests.
    Clear();
    view->LoadAd({});
    auto banner = network.CreateBannerView("sim-banner", AdSize::Banner(), AdPosition::Top);
    Subscribe(*banner, "banner");
    banner->LoadAd({});
    Run(1.0);
    // Both answers fall due in the same frame and arrive in the order of the requests.
    EXPECT_EQ(Journal(), (Strings{"adaptive failed 3", "banner loaded", "banner paid 1234"}));
}

TEST_F(AdNetworkBannerTest, NativeBannerIsAMediumRectangleAndATapOpensIt) {
    auto view = network.CreateBannerView("sim-native-banner", AdSize::MediumRectangle(),
                                         AdPosition::Center);
    Subscribe(*view, "native");
    // A medium rectangle is 300 x 250 points, and times 1.8 that makes 540 x 450 pixels.
    EXPECT_FLOAT_EQ(view->GetWidthInPixels(), 540.0f);
    EXPECT_FLOAT_EQ(view->GetHeightInPixels(), 450.0f);
    view->LoadAd({});
    Run(1.0);
    ASSERT_TRUE(Tap("TestNativeBanner"));
    // The tap only queues the opening callback; this frame delivers it.
    Frame();
    EXPECT_EQ(Journal(), (Strings{"native loaded", "native paid 1234", "native opening"}));
    EXPECT_EQ(network.ShowCount(AdFormat::Native), 1);
}

TEST_F(AdNetworkBannerTest, SmartBannerTakesTheWidthAndAHeightByTheScreen) {
    auto view = network.CreateBannerView("sim-banner", AdSize::SmartBanner(), AdPosition::Top);
    EXPECT_FLOAT_EQ(view->GetWidthInPixels(), 1280.0f);
    // The screen is 400 points high, for which a smart banner is 32 points high, or 57.6 pixels.
    EXPECT_FLOAT_EQ(view->GetHeightInPixels(), 32.0f * 1.8f);
}

TEST_F(AdNetworkBannerTest, AFailedLoadShowsNothingAndAShownBannerSurvivesSceneLoads) {
    network.SetFill(AdFormat::Banner, false);
    auto view = network.CreateBannerView("sim-banner", AdSize::Banner(), AdPosition::Top);
    Subscribe(*view, "banner");
    view->LoadAd({});
    Run(1.0);
    EXPECT_EQ(Journal(), Strings{"banner failed 3"});
    EXPECT_EQ(Shown("TestBanner"), nullptr);

    network.SetFill(AdFormat::Banner, true);
    // The same view can load again after a failure; its handlers stay subscribed.
    view->LoadAd({});
    Run(1.0);
    // An empty scene, put in place before it is loaded, so nothing in it could be mistaken for the
    // banner.
    world.resources().PutScene("Other", {{"objects", nlohmann::json::array()}});
    world.LoadScene("Other");
    Run(0.2);
    EXPECT_NE(Shown("TestBanner"), nullptr);
}

}  // namespace

/*
 * Checks the parts behind the promotions from the bottom up: the rotation that picks an entry, the
 * store address, the lookup of installed games, and then the picture and video widgets that build
 * on them. The widget tests run in a world of their own, whose services are a list of installed
 * apps and a lambda that collects opened addresses. A widget is given its fields before the first
 * Step, where it chooses its entry. AdWidget's sequence is static and would carry over from test
 * to test, so the fixture resets the statics before and after each one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FreshDir.h"
#include "TestFrame.h"
#include "ads/util/AdConstants.h"
#include "ads/util/AdServices.h"
#include "app/AppRegistration.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/InstalledApps.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/VideoPlayer.h"
#include "promo/AdWidget.h"
#include "promo/PromoRotation.h"
#include "promo/StorePage.h"
#include "promo/VideoAdWidget.h"

namespace {

const char* kClip = "Cross Promotions/Clips/tow_truck_rescue.gif";

// --- The rotation alone ------------------------------------------------------------------------

TEST(PromoRotationTest, AdvancesFirstThenSkipsInstalledGamesAsTheEdgeCasesSay) {
    using Entries = PromoRotation::Entries;
    const auto installed = [](const std::string& id) { return id == "x" || id == "y"; };
    struct Case {
        const char* what;
        Entries entries;
        int before;
        // An index into entries, or -1 when there is nothing to show.
        int shown;
        int after;
    };
    // Next first moves the index on by one, wrapping at the end. If the entry reached is installed
    // or absent, it searches from the start for the first one with a non-empty id that is not
    // installed. With {"", "x", "c"} and index 0 it reaches x, which is installed, then passes the
    // empty id and x and stops at 2. A search without result returns -1 but keeps the index
    // already advanced, as in {"x", "y"}, which ends at 1.
    const std::vector<Case> cases{
        {"advances before use", {"a", "b", "c"}, 0, 1, 1},
        {"wraps at the last entry", {"a", "b", "c"}, 2, 0, 0},
        {"an index past the end starts again", {"a", "b"}, 7, 0, 0},
        {"an installed game: the first not installed", {"a", "x", "c"}, 0, 0, 0},
        {"the search skips empty ids", {"", "x", "c"}, 0, 2, 2},
        {"an empty id reached is shown", {"x", ""}, 0, 1, 1},
        {"every game installed: nothing", {"x", "y"}, 0, -1, 1},
        {"only empty ids besides: nothing", {"", "x"}, 0, -1, 1},
        {"an absent record reached: the search", {"a", std::nullopt}, 0, 0, 0},
        {"no entries: nothing", {}, 3, -1, 3},
    };
    for (const Case& c : cases) {
        int sequence = c.before;
        EXPECT_EQ(PromoRotation::Next(sequence, c.entries, installed), c.shown) << c.what;
        EXPECT_EQ(sequence, c.after) << c.what;
    }
}

// --- Store pages and installed apps ------------------------------------------------------------

TEST(StorePageTest, OnlyPackageIdsGoIntoAnAddress) {
    // A good id is appended unchanged. It needs no dot: a single letter passes.
    for (const char* good : {"com.lanternlane.parkingmaster", "a_b.C9", "x"})
        EXPECT_EQ(StorePage::Address("https://s/?id=", good), std::string("https://s/?id=") + good);
    // An empty result is the refusal. Besides characters with a meaning in an address, the list
    // holds a space, a line break, a hyphen and letters outside ASCII.
    for (const char* bad : {"", "com.x/../y", "a b", "id&x=1", "a\nb", "caf\xc3\xa9", "a-b", "a?b"})
        EXPECT_EQ(StorePage::Address("https://s/?id=", bad), "") << bad;
}

TEST(InstalledAppsTest, ADesktopEntryInAnyDataFolderMeansInstalled) {
    const auto home = FreshDir("xdg-home"), shared = FreshDir("xdg-shared");
    std::filesystem::create_directories(shared / "applications");
    std::ofstream(shared / "applications" / "com.lanternlane.highwayracer.desktop")
        << "[Desktop Entry]\n";
    const eng::XdgInstalledApps apps({home.string(), shared.string()});
    EXPECT_TRUE(apps.IsInstalled("com.lanternlane.highwayracer"));
    EXPECT_FALSE(apps.IsInstalled("com.lanternlane.parkingmaster"));
    // Put into a path, this id would lead back to the existing desktop entry, so a mere test for
    // the file would say yes. It is refused because of its form.
    EXPECT_FALSE(apps.IsInstalled("../applications/com.lanternlane.highwayracer"));
    EXPECT_FALSE(apps.IsInstalled(""));
    EXPECT_FALSE(eng::InstalledApps::Has(nullptr, "com.lanternlane.highwayracer"));
    const eng::XdgInstalledApps none(std::vector<std::string>{});
    EXPECT_FALSE(none.IsInstalled("com.lanternlane.highwayracer")) << "an empty list is false";
}

TEST(InstalledAppsTest, TheDataFoldersFollowTheEnvironmentWithTheirDefaults) {
    setenv("XDG_DATA_HOME", "/h/share", 1);
    // The empty part between the two colons is dropped and does not become a folder.
    setenv("XDG_DATA_DIRS", "/a::/b", 1);
    EXPECT_EQ(eng::XdgInstalledApps::DataDirsFromEnvironment(),
              (std::vector<std::string>{"/h/share", "/a", "/b"}));
    unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(eng::XdgInstalledApps::DataDirsFromEnvironment(),
              (std::vector<std::string>{"/h/share", "/usr/local/share", "/usr/share"}));
    unsetenv("XDG_DATA_HOME");
}

TEST(InstalledAppsTest, TheFrameworksTestReadsTheRunsInstalledApps) {
    eng::ListedInstalledApps apps;
    apps.Add("com.lanternlane.carwashtycoon");
    EXPECT_FALSE(AdConstants::IsCurrentPackageAvailable("com.lanternlane.carwashtycoon"))
        << "a run without the service knows of no apps";
    AdServices::Use({nullptr, nullptr, nullptr, &apps});
    EXPECT_TRUE(AdConstants::IsCurrentPackageAvailable("com.lanternlane.carwashtycoon"));
    // A prefix of a listed id does not count; the whole id has to match.
    EXPECT_FALSE(AdConstants::IsCurrentPackageAvailable("com.lanternlane.carwash"));
    EXPECT_FALSE(AdConstants::IsCurrentPackageAvailable(""));
    // AdServices was given the address of a local object, so it has to be cleared before that
    // object goes out of scope.
    AdServices::Clear();
}

// --- The widgets on a world of their own -------------------------------------------------------

class PromoWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        ResetAllStatics();
        eng::Services services;
        // The service points at the fixture's own list, so an app that a test adds later is known
        // to the widgets from then on.
        services.installedApps = &installed;
        services.openUrl = [this](const std::string& url) { opened.push_back(url); };
        world = std::make_unique<eng::World>(services);
    }
    void TearDown() override {
        world.reset();
        ResetAllStatics();
    }
    // Measures real time, so the loop also ends when a test sets the time scale to 0. The 1e-9
    // absorbs rounding: frame times that add up to a hair less than the end do not cost an extra
    // frame.
    void RunFor(double seconds) {
        const double end = world->clock().realTime + seconds;
        while (world->clock().realTime + 1e-9 < end)
            world->Step(kFrame);
    }

    // Builds a widget that shows its own customAds. The fields are filled in before the caller's
    // first Step, and picture and button then refer to the latest widget built.
    AdWidget* PictureWidget(std::vector<AdWidget::CustomAdWidget> ads) {
        eng::GameObject* o = world->CreateObject("PictureWidget");
        picture = world->CreateObject("Picture", o)->AddComponent<eng::Image>();
        button = world->CreateObject("Button", o)->AddComponent<eng::Button>();
        auto* w = o->AddComponent<AdWidget>();
        w->isCustomWidget = true;
        w->customAds = std::move(ads);
        w->renderImage = picture;
        w->clickableButton = button;
        return w;
    }

    // The installed list and the opened addresses are declared before the world and so outlive it,
    // as the world's services refer to both.
    eng::ListedInstalledApps installed;
    std::vector<std::string> opened;
    std::unique_ptr<eng::World> world;
    eng::Image* picture = nullptr;
    eng::Button* button = nullptr;
};

TEST_F(PromoWidgetsTest, APictureWidgetShowsAMinuteEachAndSkipsAnInstalledGame) {
    installed.Add("com.b");
    AdWidget* w =
        PictureWidget({{"a.png", "com.a", ""}, {"b.png", "com.b", ""}, {"c.png", "com.c", ""}});
    world->Step(kFrame);
    EXPECT_EQ(picture->sprite, "a.png") << "the second entry's game is installed: the first";
    EXPECT_EQ(AdWidget::customWidetSequence, 0);
    RunFor(1.3);
    EXPECT_TRUE(picture->gameObject().activeSelf());
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(opened, std::vector<std::string>{
                          std::string("https://play.google.com/store/apps/details?id=com.a")});
    RunFor(60.0);
    EXPECT_EQ(picture->sprite, "a.png") << "the next one comes a minute later";
    RunFor(0.5);
    EXPECT_EQ(w->appId, "com.a") << "1 -> installed -> the first again";
    // From index 0 the rotation moves to 1, com.b, which is installed. The search from the start
    // now has to pass com.a as well and ends at com.c, index 2.
    installed.Add("com.a");
    RunFor(61.2);
    EXPECT_EQ(w->appId, "com.c");
    EXPECT_EQ(picture->sprite, "c.png");
}

TEST_F(PromoWidgetsTest, AWidgetWithOnlyInstalledGamesOrNoneRemovesItsObject) {
    installed.Add("com.a");
    AdWidget::customWidetSequence = 1;  // the rotation reaches the installed game, not the empty id
    // From 1 the index wraps to 0, com.a, which is installed, and the search skips the empty id,
    // so nothing is left. From 0 it would have reached the empty id, which is shown when reached
    // directly.
    PictureWidget({{"a.png", "com.a", ""}, {"e.png", "", ""}});
    PictureWidget({});
    world->Step(kFrame);
    world->Step(kFrame);
    EXPECT_TRUE(world->FindAllByName("PictureWidget").empty());
    EXPECT_TRUE(eng::Log::Contains(
        "The promotion widget PictureWidget has only installed games: it is removed"));
    EXPECT_TRUE(
        eng::Log::Contains("The promotion widget PictureWidget has no promotions: it is removed"));
}

TEST_F(PromoWidgetsTest, AListWidgetWithoutAManagerHasNothingAndGoes) {
    // With isCustomWidget off the widget turns to the manager's list, and this world has no
    // manager.
    PictureWidget({})->isCustomWidget = false;
    world->Step(kFrame);
    world->Step(kFrame);
    EXPECT_TRUE(world->FindAllByName("PictureWidget").empty());
}

TEST_F(PromoWidgetsTest, TheVideoWidgetPlaysEachClipToItsEndThenTheNext) {
    const eng::AnimationClip* clip = eng::AnimationClip::Get(kClip);
    ASSERT_NE(clip, nullptr);
    // Thirty frames in three seconds make ten a second, the measure for the times below: after 2.5
    // seconds of running the clip must be past frame 10, and after 4.1 seconds it must be over.
    EXPECT_EQ(clip->frameCount(), 30);
    EXPECT_NEAR(clip->length(), 3.0, 1e-9);

    eng::GameObject* o = world->CreateObject("VideoWidget");
    eng::GameObject* area = world->CreateObject("VideoArea", o);
    area->SetActive(false);
    auto* player = world->CreateObject("Player", area)->AddComponent<eng::VideoPlayer>();
    auto* w = o->AddComponent<VideoAdWidget>();
    w->videoplayer = player;
    w->videoArea = area;
    // Both entries play the same clip, so only the ids tell which one is current: index 0 moves to
    // 1, com.b, and after the first clip wraps to com.a.
    w->customAds = {{kClip, "com.a", ""}, {kClip, "com.b", ""}};
    world->Step(kFrame);
    EXPECT_EQ(w->appId, "com.b") << "advanced before use";
    EXPECT_TRUE(player->isPlaying());
    RunFor(1.0);
    EXPECT_TRUE(area->activeSelf());
    RunFor(1.5);
    EXPECT_GT(player->frame(), 10) << "the clip moves";
    EXPECT_TRUE(player->isPlaying());
    RunFor(1.6);
    EXPECT_FALSE(area->activeSelf()) << "the clip has ended";
    EXPECT_EQ(w->appId, "com.a");
    world->SetTimeScale(0.0f);
    RunFor(1.1);
    EXPECT_TRUE(area->activeSelf()) << "real time: the paused game's video goes on";
}

TEST_F(PromoWidgetsTest, AVideoWidgetShownAgainStartsItsCycleAgain) {
    eng::GameObject* panel = world->CreateObject("Panel");
    eng::GameObject* o = world->CreateObject("VideoWidget", panel);
    eng::GameObject* area = world->CreateObject("VideoArea", o);
    auto* player = world->CreateObject("Player", area)->AddComponent<eng::VideoPlayer>();
    auto* w = o->AddComponent<VideoAdWidget>();
    w->videoplayer = player;
    w->videoArea = area;
    w->customAds = {{kClip, "com.a", ""}, {kClip, "com.b", ""}};
    world->Step(kFrame);
    RunFor(2.0);
    panel->SetActive(false);  // the pause panel closes: the clip and the task stop
    RunFor(1.0);
    panel->SetActive(true);
    world->Step(kFrame);
    // The sequence outlasts the closed panel, so the widget goes on with the next entry and does
    // not repeat the clip that was cut off. The cycle itself starts afresh: the area is hidden at
    // first and is back after 1.1 seconds.
    EXPECT_EQ(w->appId, "com.a") << "the next clip";
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(area->activeSelf());
    RunFor(1.1);
    EXPECT_TRUE(area->activeSelf());
}

}  // namespace

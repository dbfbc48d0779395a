/*
 * Checks the developer overlay at three levels: the rows its panels compute from the world and the
 * recorded events, the widgets that show those rows and act on the game, and the text a verbose
 * scenario run prints after a failed expectation. Most tests set the remote values or the ad fill,
 * launch, run to a given second and then compare rows found by name. Many rows contain times and
 * load counts, so changing how long a test runs, or how often it asks for an ad, changes the
 * expected text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <string>

#include "AdControllerFixture.h"
#include "DealerProcess.h"
#include "ads/config/RemoteSwitch.h"
#include "ads/util/AdConstants.h"
#include "analytics/VantorAnalysisManager.h"
#include "app/overlay/AdsPanel.h"
#include "app/overlay/ConfigPanel.h"
#include "app/overlay/DevOverlay.h"
#include "app/overlay/EventsPanel.h"
#include "app/overlay/OverlayActions.h"
#include "app/overlay/OverlayReport.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "app/session/AnalyticsServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

// The developer overlay over the real boot scenes on the headless services: what its panels
// say about a known state, its widgets and its actions.

namespace {

using eng::adnet::AdFormat;
using AdType = AdController::AdType;
using testing::HasSubstr;
using testing::Not;

// AdsRow and ConfigRow compute a row from the state at that moment, whether or not the overlay is
// open. LabelText reads what a widget says, which can be older than the state until the overlay
// refreshes. Choose between them by what the test is about.
class DevOverlayTest : public AdControllerFixture {
protected:
    const eng::EventRecorder* events() { return &kit->analytics()->recorder(); }
    OverlaySources sources() { return {world(), events()}; }

    // Returns a reference into the caller's rows, so they must outlive it. A name that is not
    // found gives a row that says so, which makes the text comparison fail with a readable
    // message.
    static const OverlayRow& Row(const OverlayRows& rows, const std::string& name) {
        for (const OverlayRow& row : rows) {
            if (row.name == name)
                return row;
        }
        static const OverlayRow none{"", "(no row " + name + ")", false};
        return none;
    }
    // Returns a copy, because the rows it searches are a temporary that is gone when the call
    // ends.
    OverlayRow AdsRow(const std::string& name) { return Row(AdsPanel::Rows(sources()), name); }
    OverlayRow ConfigRow(const std::string& name) {
        return Row(ConfigPanel::Rows(sources()), name);
    }
    // Shown or not (a page other than the one shown is hidden).
    eng::GameObject* Object(const std::string& name) {
        // Null when there is no such object; the first one when several share the name.
        const std::vector<eng::GameObject*> all = world().FindAllByName(name);
        return all.empty() ? nullptr : all.front();
    }
    // A missing object is recorded as a failure and read as empty text, so the test can go on. The
    // object must have a Label.
    std::string LabelText(const std::string& name) {
        eng::GameObject* o = Object(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<eng::Label>()->text : "";
    }
    eng::Button& ButtonOf(const std::string& name) {
        eng::GameObject* o = Object(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<eng::Button>();
    }
};

}  // namespace

// Played with the interstitial's fill off: the slot fails to load, ShowAd falls back to the
// cross promotion and the overlay says why; fill switched on from the overlay has the slot
// load again, and the next ShowAd finds the ad and arms it.
TEST_F(DevOverlayTest, AnInterstitialWithoutFillIsExplainedAndFillFromTheOverlayServesTheNext) {
    // Set before the launch so that the slot's first load, at 4.7 s, already finds no fill.
    network().SetFill(AdFormat::Interstitial, false);
    Launch();
    RunUntil(8.0);

    // By 8 s the load begun at 4.7 s has failed, one second later at 5.7 s. The attempt counts as
    // a load but not as a show.
    OverlayRow slot = AdsRow("OverlaySlot-interstitial");
    EXPECT_EQ(slot.text,
              "interstitial: empty | unit sim-interstitial | last load 4.7 s | last callback "
              "failed to load: No fill. at 5.7 s | loads 1, shows 0");
    EXPECT_TRUE(slot.warning);

    // The empty slot starts loading again at once. That is why the row below says loading while
    // its last callback is still the old failure, and why the count is already 2.
    ads().ShowAd(AdType::INTERSTITIAL);
    const OverlayRow why = AdsRow("OverlayWhyNot");
    EXPECT_EQ(why.text,
              "Why not: INTERSTITIAL -> ShowInterstitialAd | slot not ready: interstitial is "
              "loading, last callback failed to load: No fill. -> ShowCrossPromo(false), cross "
              "promotion on, the slot loads again");
    EXPECT_TRUE(why.warning);
    EXPECT_THAT(AdsRow("OverlaySlot-interstitial").text, HasSubstr("loads 2, shows 0"));

    // The load begun at 8.0 s takes one second, so it is over at 9.1 s.
    RunFor(1.1);  // the second load fails too
    EXPECT_THAT(AdsRow("OverlaySlot-interstitial").text, HasSubstr("interstitial: empty"));
    EXPECT_EQ(OverlayActions::Fill(world(), AdFormat::Interstitial), false);

    DevOverlay::Open(world(), events());
    DevOverlay::Of(world())->ShowPage(DevOverlay::Page::Actions);
    // The reference is to the live button, so the text read after the press is the new one, with
    // no frame in between.
    eng::Button& fill = ButtonOf("OverlayFill-interstitial");
    EXPECT_EQ(fill.text, "interstitial fill: off");
    ASSERT_TRUE(fill.Press());
    EXPECT_EQ(fill.text, "interstitial fill: on");
    EXPECT_EQ(OverlayActions::Fill(world(), AdFormat::Interstitial), true);
    // The slot's label is on a page that is not shown now; it is updated all the same, and
    // LabelText finds hidden objects too.
    EXPECT_THAT(LabelText("OverlaySlot-interstitial"), HasSubstr("interstitial: loading"));

    // The press came at 8.0 + 1.1 = 9.1 s, which is the load time in the row; one more second
    // gives the callback at 10.1 s.
    RunFor(1.1);
    EXPECT_THAT(LabelText("OverlaySlot-interstitial"),
                HasSubstr("interstitial: ready | unit sim-interstitial | last load 9.1 s | last "
                          "callback loaded at 10.1 s | loads 3, shows 0"));
    ads().ShowAd(AdType::INTERSTITIAL);
    // ShowAd only arms the ad and notes its kind here. The spelling is the game's own and must
    // match. The show is counted once the ad itself is shown below.
    EXPECT_EQ(AdController::adtypeToShow, "Interstial");
    EXPECT_EQ(AdsRow("OverlayWhyNot").text,
              "Why not: INTERSTITIAL -> ShowInterstitialAd (the interstitial slot had an ad)");

    // The armed ad on screen, as the count-down hands it to the network.
    ads().interstitialAd()->Show();
    RunFor(0.1);
    EXPECT_NE(world().Find("TestAd"), nullptr);
    EXPECT_THAT(AdsRow("OverlaySlot-interstitial").text,
                HasSubstr("interstitial: showing | unit sim-interstitial | last load 9.1 s | "
                          "last callback opened"));
    EXPECT_THAT(AdsRow("OverlaySlot-interstitial").text, HasSubstr("loads 3, shows 1"));
}

// A load asked for while the fill was off fails even after the fill is switched on; the slot
// loads again after that failure, unless the fill went off again first.
TEST_F(DevOverlayTest, FillSwitchedOnDuringALoadHasTheSlotLoadAgainAfterItFails) {
    network().SetFill(AdFormat::Interstitial, false);
    Launch();
    RunUntil(8.0);
    // The first round keeps the fill on, the second takes it back before the running load has
    // failed. Both must begin with an empty slot and the fill off.
    for (const bool offAgain : {false, true}) {
        SCOPED_TRACE(offAgain);
        ads().ShowAd(AdType::INTERSTITIAL);  // not ready: the slot loads again, without fill
        ASSERT_THAT(AdsRow("OverlaySlot-interstitial").text, HasSubstr("interstitial: loading"));
        // Taken after ShowAd has started its load, so the checks below count only what switching
        // the fill causes.
        const int loads = Requests(AdFormat::Interstitial);
        OverlayActions::SetFill(world(), AdFormat::Interstitial, true);
        EXPECT_EQ(Requests(AdFormat::Interstitial), loads) << "one load at a time";
        if (offAgain)
            OverlayActions::SetFill(world(), AdFormat::Interstitial, false);
        // Time for two loads of one second each: the running one that fails and, if the fill
        // stayed on, the one that follows it.
        RunFor(2.5);
        EXPECT_EQ(Requests(AdFormat::Interstitial), loads + (offAgain ? 0 : 1));
        // An ad is there exactly when the fill was left on.
        EXPECT_EQ(ads().IsInterstitialAdAvailable(), !offAgain);
        if (!offAgain) {
            // Brings the slot back to its starting state for the second round: the ad is shown and
            // closed, time passes, the fill goes off and whatever the slot holds is destroyed.
            // With an ad left in it, the next ShowAd would find the slot ready and start no load.
            ads().interstitialAd()->Show();
            RunFor(0.1);
            ASSERT_NE(world().Find("TestAdClose"), nullptr);
            ASSERT_TRUE(world().Find("TestAdClose")->GetComponent<eng::Button>()->Press());
            RunFor(2.5);
            network().SetFill(AdFormat::Interstitial, false);
            ads().DestroyInterstitialAd();
        }
    }
}

TEST_F(DevOverlayTest, ARefusedShowNamesTheTestAndTheFallback) {
    Launch();
    RunUntil(3.0);  // the first load flow has not made canShowAds true yet
    ads().ShowAd(AdType::INTERSTITIAL);
    // Unlike the case of an empty slot, the refusal comes from the flag before the slot is looked
    // at, so the row names the flag as the failed test.
    const OverlayRow why = AdsRow("OverlayWhyNot");
    EXPECT_EQ(why.text,
              "Why not: INTERSTITIAL: refused by canShowAds -> ShowCrossPromo(false) (the test "
              "canShowAds failed)");
    EXPECT_TRUE(why.warning);
    // The promotion dialog that stood in counts as a full-screen show.
    EXPECT_EQ(AdsRow("OverlayFlags").text,
              "canShowAds false | isFirstAdsFlowdone false | IsAdWasShowing true");
    EXPECT_EQ(AdsRow("OverlayQueue").text, "methodstobeloaded: -");
}

TEST_F(DevOverlayTest, SlotsShowEveryFormatWithItsUnitAndState) {
    Launch();
    RunUntil(8.0);
    // Kept in a local because Row hands out references into it.
    const OverlayRows rows = AdsPanel::Rows(sources());
    const std::pair<const char*, const char*> expected[] = {
        {"banner", "banner: empty | unit sim-banner | last load never | last callback none"},
        {"adaptive", "adaptive: empty | unit sim-banner"},
        {"native", "native: empty | unit sim-native-banner"},
        {"static", "static: ready | unit sim-static | last load 6.7 s | last callback loaded"},
        {"interstitial", "interstitial: ready | unit sim-interstitial | last load 4.7 s"},
        {"rewarded", "rewarded: empty | unit sim-rewarded"},
        {"rewarded-interstitial", "rewarded-interstitial: empty"},
        {"app-open", "app-open: ready | unit sim-app-open"},  // the logo scene's load
    };
    // Only the start of each row is compared, which leaves the load counts and later callbacks
    // open. rfind with position 0 matches at the beginning of the text and nowhere else.
    for (const auto& [format, start] : expected) {
        const OverlayRow& row = Row(rows, AdsPanel::SlotRowName(format));
        EXPECT_EQ(row.text.rfind(start, 0), 0u) << row.text;
        // An empty slot that was not asked to load is no warning; the slot whose load failed in
        // the first test is one.
        EXPECT_FALSE(row.warning) << format;
    }
}

// Every key of the table has its row, found by name; a setting reads as its number.
TEST_F(DevOverlayTest, EveryKeyOfTheSwitchTableHasARow) {
    // Set before the launch and read after the fetch at 2.5 s, hence the run to 3 s.
    outside().remote.Set("New_FullScreenAd_MinIntervalSeconds", "60");
    Launch();
    RunUntil(3.0);
    // Goes through the table itself, so a key added there without a row in the panel fails here.
    for (const RemoteSwitchKey& key : RemoteSwitches::kAll)
        EXPECT_EQ(ConfigRow(std::string("OverlaySwitch-") + key.name).text.rfind(key.name, 0), 0u)
            << key.name;
    EXPECT_EQ(ConfigRow("OverlaySwitch-New_FullScreenAd_MinIntervalSeconds").text,
              "New_FullScreenAd_MinIntervalSeconds = 60 (remote \"60\")");
    // A setting that was not sent reads as 0, and the word in brackets tells it from a 0 that was
    // sent.
    EXPECT_EQ(ConfigRow("OverlaySwitch-New_FullScreenAd_MaxPerSession").text,
              "New_FullScreenAd_MaxPerSession = 0 (missing)");
}

TEST_F(DevOverlayTest, ConfigurationSaysWhereEachSwitchCameFrom) {
    // The two values use different spellings on purpose of the check: "true" must read as true and
    // "0" as false, with the raw text kept in the row.
    outside().remote.Set("New_PauseButtonAD_Active", "true");
    outside().remote.Set("New_Banner_Ad_Active", "0");
    Launch();
    RunUntil(3.0);  // fetched at 2.5 s
    EXPECT_EQ(ConfigRow("OverlaySwitch-New_PauseButtonAD_Active").text,
              "New_PauseButtonAD_Active = true (remote \"true\")");
    EXPECT_EQ(ConfigRow("OverlaySwitch-New_Banner_Ad_Active").text,
              "New_Banner_Ad_Active = false (remote \"0\")");
    // Also false, but because nothing was sent; only the bracket tells it from the switch above.
    EXPECT_EQ(ConfigRow("OverlaySwitch-New_CarSoldAD_Active").text,
              "New_CarSoldAD_Active = false (missing)");
    // Adding or removing one of the rows that are not switches means changing the 7.
    EXPECT_EQ(ConfigPanel::Rows(sources()).size(), ConfigPanel::SwitchKeys().size() + 7)
        << "a row per switch, then fetch, device, profile, entry, reactions, display, probe";
    EXPECT_THAT(ConfigRow("OverlayFetch").text,
                HasSubstr("last fetch success | last successful fetch 2.5 s"));
    EXPECT_EQ(ConfigRow("OverlayDevice").text,
              "device: Android OS 12 | memory 4096 MB | graphics 1024 MB | battery 80 %");
    EXPECT_EQ(ConfigRow("OverlayDisplay").text,
              "display: banner on | adaptive on | native on | static on | interstitial on | "
              "rewarded on | rewarded-interstitial on | app-open on");
    EXPECT_THAT(ConfigRow("OverlayProbe").text, HasSubstr("GetInternetStatus true"));
}

TEST_F(DevOverlayTest, ALowMemoryWarningFromTheOverlayAppliesTheLowMemoryFlags) {
    Launch();
    RunUntil(3.0);
    // Reading the mode before the action shows that the change below comes from the action and was
    // not already there.
    EXPECT_THAT(ConfigRow("OverlayReactions").text, HasSubstr("deviceSettingMode NONE"));
    OverlayActions::RaiseLowMemory(world());
    EXPECT_THAT(ConfigRow("OverlayReactions").text, HasSubstr("deviceSettingMode TrimMemory"));
}

TEST_F(DevOverlayTest, EventsAreListedNewestFirstWithTheServicesLimitsMarked) {
    Launch();
    RunUntil(3.0);
    ASSERT_NE(VantorAnalysisManager::Instance, nullptr);
    VantorAnalysisManager::Instance->CustomEvent("short_event");
    // The name has 45 characters, over the 40 that Firebase accepts for an event name, so its row
    // must carry the mark.
    VantorAnalysisManager::Instance->CustomEvent("an_event_name_far_longer_than_forty_letters_x");
    const OverlayRows rows = EventsPanel::Rows(sources());
    // Guards the three indexes below. Row 0 is the revenue, row 1 the event sent last and row 2
    // the one before it.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "OverlayRevenue");
    EXPECT_THAT(rows[0].text, HasSubstr("INTERSTITIAL 0"));
    EXPECT_EQ(rows[1].name, "OverlayEvent-1");
    EXPECT_THAT(rows[1].text, HasSubstr("firebase an_event_name_far_longer_than_forty_letters_x"));
    EXPECT_THAT(rows[1].text, HasSubstr(" ! "));
    EXPECT_TRUE(rows[1].warning);
    EXPECT_THAT(rows[2].text, HasSubstr("firebase short_event"));
    EXPECT_THAT(rows[2].text, Not(HasSubstr(" ! ")));
    EXPECT_FALSE(rows[2].warning);
}

TEST_F(DevOverlayTest, TheEventStreamKeepsTheLastFifty) {
    Launch();
    RunUntil(3.0);
    // Sixty events are more than the recorder keeps, so those from the launch and event_0 to
    // event_9 are pushed out. Newest first, the list runs from event_59 to event_10, which is
    // fifty, plus the revenue row.
    for (int i = 0; i < 60; ++i)
        VantorAnalysisManager::Instance->CustomEvent("event_" + std::to_string(i));
    const OverlayRows rows = EventsPanel::Rows(sources());
    ASSERT_EQ(rows.size(), 1u + eng::EventRecorder::kRecent);
    EXPECT_THAT(rows[1].text, HasSubstr("event_59"));
    EXPECT_THAT(rows.back().text, HasSubstr("event_10"));
}

TEST_F(DevOverlayTest, OpensAsWidgetsAndLeavesNothingBehindWhenClosed) {
    Launch();
    RunUntil(1.0);
    EXPECT_FALSE(DevOverlay::IsOpen(world()));
    DevOverlay::Toggle(world(), events());
    ASSERT_TRUE(DevOverlay::IsOpen(world()));
    EXPECT_EQ(LabelText("OverlayWhyNot"), "Why not: STATIC -> nothing");
    EXPECT_TRUE(world().Find("OverlaySlot-app-open")->activeInHierarchy());
    // Widgets of every page exist while the overlay is open; a tab only changes which page is
    // active. Object is used here because the row is hidden.
    EXPECT_FALSE(Object("OverlaySwitch-New_CarSoldAD_Active")->activeInHierarchy())
        << "the config page is not the one shown";
    ASSERT_TRUE(ButtonOf("OverlayTab-Config").Press());
    EXPECT_TRUE(world().Find("OverlaySwitch-New_CarSoldAD_Active")->activeInHierarchy());

    DevOverlay::Toggle(world(), events());
    EXPECT_FALSE(DevOverlay::IsOpen(world()));
    // The overlay counts as closed at once, but its objects are looked for only after one more
    // frame.
    session->Step(kFrame);
    EXPECT_EQ(world().Find(DevOverlay::kRootName), nullptr);
    // Hidden objects would be found too, so null means the label is gone and not merely out of
    // view.
    EXPECT_EQ(Object("OverlayWhyNot"), nullptr);
}

TEST_F(DevOverlayTest, RefreshesFourTimesASecondOfRealTimeWhileOpen) {
    Launch();
    RunUntil(2.0);
    DevOverlay::Open(world(), events());
    EXPECT_THAT(LabelText("OverlayFlags"), HasSubstr("IsAdWasShowing false"));
    // The flag is changed directly, with no action that would refresh the overlay. The label must
    // keep the old value for a frame and show the new one after a quarter of a second. AdsRow
    // would not do here, as it computes the row anew.
    AdConstants::IsAdWasShowing = true;
    session->Step(kFrame);
    EXPECT_THAT(LabelText("OverlayFlags"), HasSubstr("IsAdWasShowing false"))
        << "no work in the frames between refreshes";
    RunFor(0.25);
    EXPECT_THAT(LabelText("OverlayFlags"), HasSubstr("IsAdWasShowing true"));
}

// Rows drawn one under the other inside the panel; true when the last slot's row is drawn.
bool RowsStackInside(eng::World& world, const eng::Rect& panel) {
    // Bottom edge of the last drawn row. Each drawn row must begin at or below it, so the formats
    // have to be listed in the order the panel shows them. Rows out of view are skipped. The
    // expectations report a bad layout; the return value says only whether the last slot was
    // drawn.
    float lastBottom = 0.0f;
    bool lastDrawn = false;
    for (const char* format : {"banner", "adaptive", "native", "static", "interstitial", "rewarded",
                               "rewarded-interstitial", "app-open"}) {
        // The overlay must be open, since front() needs the row to exist. Rows that are scrolled
        // out of view are still found.
        eng::GameObject* row = world.FindAllByName(AdsPanel::SlotRowName(format)).front();
        lastDrawn = row->activeInHierarchy();
        if (!lastDrawn)
            continue;
        const eng::Rect r = row->GetComponent<eng::Label>()->ScreenRect();
        // Half a pixel of tolerance allows for rounding when the layout is scaled to the window.
        EXPECT_GE(r.y, lastBottom - 0.5f) << format;
        EXPECT_LE(r.x + r.w, panel.x + panel.w + 0.5f) << format;
        EXPECT_LE(r.y + r.h, panel.y + panel.h + 0.5f) << format;
        lastBottom = r.y + r.h;
    }
    return lastDrawn;
}

TEST_F(DevOverlayTest, ANarrowWindowGetsTheWholeWidthAndScrollsWhatHasNoRoom) {
    Launch();
    RunUntil(8.0);
    world().SetScreenSize({1280, 720});
    DevOverlay::Open(world(), events());
    // The same panel is used at all three sizes; a refresh changes its rectangle, so ScreenRect is
    // asked again each time.
    eng::Panel& panel = *world().Find(DevOverlay::kRootName)->GetComponent<eng::Panel>();
    EXPECT_FLOAT_EQ(panel.ScreenRect().w, 660.0f) << "the game stays in view beside it";
    EXPECT_TRUE(RowsStackInside(world(), panel.ScreenRect()));
    // At this size all rows fit, so there is nothing to scroll to.
    EXPECT_FALSE(ButtonOf("OverlayScrollDown").interactable);

    world().SetScreenSize({360, 720});
    // Lays the overlay out for the new size now instead of waiting for the next timed refresh.
    DevOverlay::Of(world())->Refresh();
    EXPECT_FLOAT_EQ(panel.ScreenRect().w, 360.0f);
    EXPECT_FALSE(RowsStackInside(world(), panel.ScreenRect())) << "no room for every slot";
    // Stops when the button can no longer be pressed, which marks the end of the list. The limit
    // of 12 keeps the test from running on forever if that does not happen.
    for (int i = 0; i < 12 && ButtonOf("OverlayScrollDown").interactable; ++i)
        ASSERT_TRUE(ButtonOf("OverlayScrollDown").Press());
    EXPECT_TRUE(RowsStackInside(world(), panel.ScreenRect()));
    EXPECT_FALSE(Object("OverlayWhyNot")->activeInHierarchy()) << "scrolled past";
    EXPECT_TRUE(ButtonOf("OverlayScrollUp").interactable);

    // A low window keeps the text's size: fewer rows, drawn as large as at 720 pixels.
    world().SetScreenSize({1280, 400});
    DevOverlay::Of(world())->Refresh();
    // The title must be 24 pixels high although the window is only 400 high; the panel gives up
    // rows instead of shrinking its text.
    EXPECT_FLOAT_EQ(world().Find("OverlayTitle")->GetComponent<eng::Label>()->ScreenRect().h,
                    24.0f);
    EXPECT_LE(panel.ScreenRect().h, 400.5f);
}

TEST_F(DevOverlayTest, ActionsReachTheDisplaySwitchFocusAndTheRatingPrompt) {
    Launch();
    RunUntil(8.0);
    DevOverlay::Open(world(), events());
    ASSERT_TRUE(ButtonOf("OverlayTab-Actions").Press());
    ASSERT_TRUE(ButtonOf("OverlayDisableAds").Press());
    // The press changes the game's own switch, and the label follows without a frame in between.
    EXPECT_FALSE(AdConstants::shouldDisplayAds());
    EXPECT_EQ(LabelText("OverlayAdsSwitch"), "shouldDisplayAds false");
    ASSERT_TRUE(ButtonOf("OverlayEnableAds").Press());
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    EXPECT_EQ(LabelText("OverlayAdsSwitch"), "shouldDisplayAds true");

    // Starts as true, so the first check can pass only if the loss of focus reached the component.
    bool focus = true;
    // Passes the focus it is told about to the test's local variable; the pointer is set right
    // after the component is added, before a button is pressed.
    struct FocusProbe : eng::Component {
        bool* seen = nullptr;
        void OnApplicationFocus(bool hasFocus) override { *seen = hasFocus; }
    };
    world().CreateObject("FocusProbe")->AddComponent<FocusProbe>()->seen = &focus;
    ASSERT_TRUE(ButtonOf("OverlayLoseFocus").Press());
    EXPECT_FALSE(focus);
    ASSERT_TRUE(ButtonOf("OverlayRegainFocus").Press());
    EXPECT_TRUE(focus);

    // The rating prompt asks the screen that opens star dialogs (the menu's, when it is up).
    static int dialogsAsked = 0;
    // A static keeps its value when the test is repeated in the same process, so the count starts
    // again here. It is static so that the function below needs no capture.
    dialogsAsked = 0;
    const auto ask = [] { ++dialogsAsked; };
    // The plus turns the lambda into a plain function pointer. Both uses give the same pointer, so
    // Remove takes out what Add put in.
    AdController::reviewDialogMethod.Add(+ask);
    EXPECT_TRUE(OverlayActions::CanPromptRate());
    EXPECT_TRUE(ButtonOf("OverlayPromptRate").Press());
    // The list belongs to the class and outlives the test, so the handler must not stay in it for
    // later tests.
    AdController::reviewDialogMethod.Remove(+ask);
    EXPECT_EQ(dialogsAsked, 1);
}

TEST_F(DevOverlayTest, ABannerReadsShowingOnViewAndHiddenOnceTheGameHidesIt) {
    Launch();
    RunUntil(8.0);
    ads().ShowBannerAd(AdController::BannerAdTypes::BANNER);
    EXPECT_THAT(AdsRow("OverlaySlot-banner").text, HasSubstr("banner: loading"));
    // The banner goes on view by itself when its load of one second ends; nothing asks for it
    // again.
    RunFor(1.1);
    EXPECT_THAT(AdsRow("OverlaySlot-banner").text, HasSubstr("banner: showing"));
    EXPECT_THAT(AdsRow("OverlaySlot-banner").text, HasSubstr("last callback loaded"));
    ads().HideBannerAd(AdController::BannerAdTypes::BANNER);
    EXPECT_THAT(AdsRow("OverlaySlot-banner").text, HasSubstr("banner: hidden"));
    ads().ShowBannerAd(AdController::BannerAdTypes::BANNER);
    // A tenth of a second is too short for another load, so showing here means the hidden banner
    // was kept and brought back.
    RunFor(0.1);
    EXPECT_THAT(AdsRow("OverlaySlot-banner").text, HasSubstr("banner: showing"));
    // Destroying, unlike hiding, leaves the slot empty.
    ads().DestroyBannerAd(AdController::BannerAdTypes::BANNER);
    EXPECT_THAT(AdsRow("OverlaySlot-banner").text, HasSubstr("banner: empty"));
}

TEST(Dealer, HelpNamesTheOverlayKeyAndTheVerboseReport) {
    const DealerOutcome run = RunDealer("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("F12 opens and closes the developer overlay"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("what the developer overlay shows"), std::string::npos);
}

// --verbose: a failed expectation about ads is followed by the overlay's pages; another
// failed expectation, or a run without --verbose, prints only the failure.
TEST(OverlayReportTest, FollowsAFailedExpectationAboutAdsInAVerboseRun) {
    // Runs one script from a fresh store and returns its output. The script's own last command is
    // its fourth line, hence t.scn:4 in the failure below. Every command passed in is meant to
    // fail, so the status must be 1.
    const auto run = [](const std::string& last, bool verbose) {
        eng::MemoryPreferenceStore store;
        std::ostringstream out, err;
        ScenarioRunner runner(store, out, err);
        const int code =
            runner.Run(ScenarioScript::FromText("ad-fill interstitial no\nboot\nwait 8\n" + last),
                       "t.scn", verbose);
        EXPECT_EQ(code, 1) << out.str() << err.str();
        return out.str();
    };
    const std::string ads = run("expect-ad-shows interstitial 1", true);
    EXPECT_THAT(ads,
                HasSubstr("FAIL t.scn:4: expect-ad-shows interstitial 1 -- 0 shown\n--- Ads ---"));
    // The mark in front is how the printed report shows a row with a warning.
    EXPECT_THAT(ads, HasSubstr("! interstitial: empty | unit sim-interstitial | last load 4.7 s | "
                               "last callback failed to load: No fill. at 5.7 s"));
    EXPECT_THAT(ads, HasSubstr("--- Config ---"));
    EXPECT_THAT(ads, HasSubstr("--- Events ---"));
    // By 8 s the flag is true, so expecting false fails, and a flag counts as being about ads.
    EXPECT_THAT(run("expect-flag canShowAds false", true), HasSubstr("--- Ads ---"));
    EXPECT_THAT(run("expect-ad-shows interstitial 1", false), Not(HasSubstr("--- Ads ---")));
    // This fails too and the run is verbose, but a scene has nothing to do with ads, so no pages
    // follow.
    EXPECT_THAT(run("expect-scene MainMenu", true), Not(HasSubstr("--- Ads ---")));
}

TEST(OverlayReportTest, CoversTheExpectationsAboutAdsAndAnalyticsOnly) {
    // The answer depends on the command's name alone. ad-fill concerns ads but expects nothing, so
    // it is not covered.
    const std::pair<const char*, bool> cases[] = {
        {"expect-ad-requests", true}, {"expect-ad-shows", true},    {"expect-flag", true},
        {"expect-event", true},       {"expect-event-count", true}, {"expect-no-event", true},
        {"expect-text", false},       {"expect-log", false},        {"ad-fill", false},
    };
    for (const auto& [command, about] : cases)
        EXPECT_EQ(OverlayReport::About(command), about) << command;
}

// The count-down panel in front of a ready full-screen ad and the final show, the loading
// screen, and the focus handler with its app-open ad and reward decision.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "AdDispatchFixture.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

using eng::adnet::AdFormat;
using Type = AdController::AdType;

namespace {

class AdControllerCounterTest : public AdDispatchFixture {
protected:
    void SetUp() override { BootReady(); }
    // Sums the three formats that the end of the count can show. App-open ads do not pass through
    // the counter and are checked separately.
    int FullScreenShows() {
        return Shows(AdFormat::Static) + Shows(AdFormat::Interstitial) + Shows(AdFormat::Rewarded);
    }
    // Where a widget of the object comes in the drawing order, -1 when not drawn.
    int DrawnAt(const std::string& object) {
        // The list runs from the bottom up, so a higher index means drawn later and on top. The
        // first widget belonging to the object decides.
        const std::vector<eng::Widget*> order = eng::UiSystem::DrawOrder(world());
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i]->gameObject().name() == object)
                return static_cast<int>(i);
        }
        return -1;
    }
    eng::GameObject* LoadingScreen() { return world().Find("AdsLoadingUI"); }
    // Gives an empty string when the loading screen is absent, so a comparison fails cleanly
    // instead of reading through null.
    std::string LoadingText() {
        eng::GameObject* text = world().Find("AdsLoadingText");
        return text ? text->GetComponent<eng::Label>()->text : "";
    }
};

}  // namespace

// --- The count-down ------------------------------------------------------------------------

TEST_F(AdControllerCounterTest, TheCounterCountsTwoRealSecondsThenHidesAndShowsTheAd) {
    world().SetTimeScale(0.0f);  // the game is paused behind the panel: the count goes on
    ads().ShowAd(Type::INTERSTITIAL);
    ASSERT_TRUE(CounterShown());
    EXPECT_EQ(CounterText(), "Ad in 2");
    // The steps bracket each change: 0.95 s still reads 2, 1.05 s reads 1, 1.90 s still shows the
    // panel, and 2.00 s hides it and shows the ad.
    RunFor(0.95);
    EXPECT_EQ(CounterText(), "Ad in 2");
    RunFor(0.1);
    EXPECT_EQ(CounterText(), "Ad in 1");
    RunFor(0.85);
    EXPECT_TRUE(CounterShown());
    EXPECT_EQ(FullScreenShows(), 0);
    RunFor(0.1);
    EXPECT_FALSE(CounterShown()) << "the panel hides itself";
    EXPECT_EQ(Shows(AdFormat::Interstitial), 1);
    EXPECT_TRUE(TestAdOnScreen());
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    EXPECT_FALSE(ads().isInterstitialAdBeingRequested);
    RunFor(0.2);
    EXPECT_TRUE(Logged("(------ SHOWING INTERSTITIAL AD ------"));
}

TEST_F(AdControllerCounterTest, TheArmedStaticSlotIsTheOneShown) {
    ads().ShowAd(Type::STATIC);
    // Just over the two seconds of the count.
    RunFor(2.1);
    EXPECT_EQ(Shows(AdFormat::Static), 1);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 0);
}

// Hiding the panel abandons its count: the three idle seconds would have been ample for the
// remaining one. The next request starts again at 2 instead of resuming at 1.
TEST_F(AdControllerCounterTest, ACounterHiddenBeforeItsEndShowsNothingAndCountsAfreshNextTime) {
    ads().ShowAd(Type::STATIC);
    RunFor(1.1);
    EXPECT_EQ(CounterText(), "Ad in 1");
    CounterPanel()->SetActive(false);
    RunFor(3.0);
    EXPECT_EQ(FullScreenShows(), 0);
    ads().ShowAd(Type::STATIC);
    EXPECT_EQ(CounterText(), "Ad in 2");
    RunFor(2.1);
    EXPECT_EQ(Shows(AdFormat::Static), 1);
}

// The second request replaces the armed slot but not the clock. The ad is due two seconds after
// the first request, so 1.1 s plus 1.0 s is enough, and only the interstitial appears.
TEST_F(AdControllerCounterTest, ASecondRequestDuringTheCountShowsOneAdOfTheLastArmedSlot) {
    ads().ShowAd(Type::STATIC);
    RunFor(1.1);
    ads().ShowAd(Type::INTERSTITIAL);
    EXPECT_EQ(CounterText(), "Ad in 1") << "the count already running goes on";
    RunFor(1.0);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 1);
    EXPECT_EQ(Shows(AdFormat::Static), 0);
}

TEST_F(AdControllerCounterTest, TheCounterIsDrawnAboveTheSceneAndBelowTheTestAds) {
    ads().ShowAd(Type::STATIC);
    const int counter = DrawnAt("AdsCounterPanel");
    ASSERT_GE(counter, 0) << "the controller's canvas is drawn";
    const std::vector<eng::Widget*> order = eng::UiSystem::DrawOrder(world());
    // A set drops duplicates, so equal sizes mean that each widget occurs once in the drawing
    // order.
    EXPECT_EQ(std::set<eng::Widget*>(order.begin(), order.end()).size(), order.size())
        << "no widget drawn twice";
    // The hit test at the middle of the screen must find the panel, or a tap during the count
    // would reach the game underneath.
    EXPECT_EQ(eng::UiSystem::HitTest(world(), world().screenSize() * 0.5f)->gameObject().name(),
              "AdsCounterPanel")
        << "the panel covers the game";
    RunFor(2.1);
    ASSERT_TRUE(TestAdOnScreen());
    EXPECT_EQ(DrawnAt("AdsCounterPanel"), -1);
    ads().ShowAdsLoadingUI();
    // Brings the panel back while the static ad is still up, so that all three layers are on
    // screen. Without it DrawnAt would return -1 for the panel, and the first comparison would
    // hold without proving anything.
    ads().ShowAd(Type::INTERSTITIAL);
    EXPECT_LT(DrawnAt("AdsCounterPanel"), DrawnAt("AdsLoadingText"));
    EXPECT_LT(DrawnAt("AdsLoadingText"), DrawnAt("TestAdClose"));
}

// --- The end of the count ---------------------------------------------------------------------

namespace {

// One armed name and what the end of the count should do with it. The format matters only when
// shows is true; the rows that show nothing carry Static as a filler.
struct EndCase {
    const char* armed;
    bool shows;
    AdFormat format;
};

// GoogleTest finds this overload through the namespace of EndCase and prints the armed name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << '"' << c.armed << '"';
}

class AdCounterEndTest : public AdDispatchFixture, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override { BootReady(); }
};

}  // namespace

TEST_P(AdCounterEndTest, TheLiteralNamesTheSlotThatShows) {
    const EndCase& c = GetParam();
    // With the rewarded slot filled too, a format that shows nothing was passed over by name and
    // not because it had no ad.
    ads().RequestAndLoadRewardedAd();
    RunFor(1.5);
    ASSERT_TRUE(ads().IsRewardedAdAvailable());
    // All three flags start set, so the one that gets cleared identifies the slot that was used.
    ads().isStaticAdBeingRequested = ads().isInterstitialAdBeingRequested =
        ads().isRewardedAdBeingRequested = true;
    AdController::adtypeToShow = c.armed;
    ads().ShowAdAfterTheCounter();
    EXPECT_EQ(AdConstants::IsAdWasShowing, c.shows);
    // The condition groups as (shows && f == format) ? 1 : 0. For "Interstial" the interstitial
    // expects 1 and the other two 0; for an unknown name all three expect 0.
    for (AdFormat f : {AdFormat::Static, AdFormat::Interstitial, AdFormat::Rewarded})
        EXPECT_EQ(Shows(f), c.shows && f == c.format ? 1 : 0) << eng::adnet::AdFormatName(f);
    EXPECT_EQ(ads().isStaticAdBeingRequested, !(c.shows && c.format == AdFormat::Static));
    EXPECT_EQ(ads().isInterstitialAdBeingRequested,
              !(c.shows && c.format == AdFormat::Interstitial));
    EXPECT_EQ(ads().isRewardedAdBeingRequested, !(c.shows && c.format == AdFormat::Rewarded));
}

// Names are matched exactly. "Interstial" is the spelling that the controller itself arms, so the
// full spelling "Interstitial" is as unknown as the lower-case "static" or an empty name. A change
// of the literal has to be made on the arming side and here together.
INSTANTIATE_TEST_SUITE_P(Literals, AdCounterEndTest,
                         ::testing::Values(EndCase{"Interstial", true, AdFormat::Interstitial},
                                           EndCase{"Static", true, AdFormat::Static},
                                           EndCase{"Rewarded", true, AdFormat::Rewarded},
                                           EndCase{"Interstitial", false, AdFormat::Static},
                                           EndCase{"static", false, AdFormat::Static},
                                           EndCase{"", false, AdFormat::Static}),
                         [](const auto& info) {
                             const std::string armed = info.param.armed;
                             // GoogleTest accepts only non-empty, unique names made of letters,
                             // digits and underscores, so the empty literal needs a word of its
                             // own. The other unknown ones get a suffix, as in "staticUnknown".
                             return armed.empty() ? std::string("Empty")
                                                  : armed + (info.param.shows ? "" : "Unknown");
                         });

// The mark follows the armed name, not the presence of an ad: the slot is emptied first, yet
// IsAdWasShowing is set and the request flag cleared as for a real show.
TEST_F(AdControllerCounterTest, AnEmptySlotAtTheEndStillMarksTheShowAndShowsNothing) {
    ads().DestroyStaticAd();
    AdController::adtypeToShow = "Static";
    ads().isStaticAdBeingRequested = true;
    ads().ShowAdAfterTheCounter();
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    EXPECT_FALSE(ads().isStaticAdBeingRequested);
    EXPECT_EQ(FullScreenShows(), 0);
}

// Showing an ad does not clear adtypeToShow. Once the slot has reloaded, calling the end of the
// count again without arming anything shows the static ad a second time.
TEST_F(AdControllerCounterTest, TheArmedNameStaysForASecondEndOfCount) {
    ads().ShowAd(Type::STATIC);
    RunFor(2.1);
    ASSERT_TRUE(TapClose());
    RunFor(1.5);  // closed and reloaded
    ASSERT_TRUE(ads().staticAd() && ads().staticAd()->IsLoaded());
    ads().ShowAdAfterTheCounter();
    EXPECT_EQ(Shows(AdFormat::Static), 2);
}

// --- The loading screen -------------------------------------------------------------------------

TEST_F(AdControllerCounterTest, TheLoadingScreenStaysOneRealSecondThenArmsTheAdAndGoes) {
    // With game time stopped, the screen's one second can pass only in real time.
    world().SetTimeScale(0.0f);
    ads().ShowInterstitialAd(false);  // the kind the screen stands in front of
    // The call above armed the interstitial and opened the panel. Hiding it and clearing the log
    // makes sure that what is seen later comes from the loading screen's end.
    CounterPanel()->SetActive(false);
    eng::Log::ClearLines();
    ads().ShowAdsLoadingUI();
    ASSERT_NE(LoadingScreen(), nullptr);
    EXPECT_EQ(LoadingScreen()->parent(), &ads().gameObject());
    EXPECT_EQ(LoadingText(), "Loading Ad...");
    RunFor(0.9);
    EXPECT_NE(LoadingScreen(), nullptr);
    EXPECT_FALSE(CounterShown());
    // At 1.2 s the screen is gone and a new two-second count has begun, which the 2.1 s further
    // down carry to its end.
    RunFor(0.3);
    EXPECT_EQ(LoadingScreen(), nullptr) << "the screen removes itself";
    EXPECT_TRUE(Logged("------ Loading Complete For INTERSTITIAL AD -------"));
    EXPECT_TRUE(CounterShown());
    EXPECT_EQ(AdController::adtypeToShow, "Interstial");
    RunFor(2.1);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 1);
}

TEST_F(AdControllerCounterTest, TheLoadingScreensEndAsksOnlyForTheInterstitialKinds) {
    struct KindCase {
        Type kind;
        const char* line;  // null: nothing is asked for
    };
    const std::vector<KindCase> cases = {
        {Type::STATIC, "------ Loading Complete For STATIC AD -------"},
        {Type::INTERSTITIAL, "------ Loading Complete For INTERSTITIAL AD -------"},
        {Type::REWARDED, nullptr},
        {Type::REWARDED_INTERSTITIAL, nullptr},
        {Type::OPEN_AD, nullptr},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(AdController::AdTypeName(c.kind));
        // The kind is set directly, without a show request, so only the loading screen's end can
        // open the panel.
        ads().cur_AdType = c.kind;
        eng::Log::ClearLines();
        ads().ShowAdsLoadingUI();
        RunFor(1.2);
        EXPECT_EQ(LoadingScreen(), nullptr);
        EXPECT_EQ(CounterShown(), c.line != nullptr);
        // Looks for the part that the lines have in common, so for the kinds with a null line it
        // rules out a message naming some other kind.
        EXPECT_EQ(Logged("------ Loading Complete For "), c.line != nullptr);
        if (c.line) {
            EXPECT_TRUE(Logged(c.line));
        }
        // Stops the count a fraction of a second in. Otherwise it would run on into the next case,
        // keep the panel visible there and finally show an ad.
        CounterPanel()->SetActive(false);
    }
    EXPECT_EQ(FullScreenShows(), 0);
}

// --- Focus -------------------------------------------------------------------------------------

class AdControllerFocusTest : public AdDispatchFixture {
protected:
    // Fills the app-open slot beforehand, so that a return which shows nothing was refused and did
    // not merely find the slot empty.
    void LoadOpenAd() {
        ads().RequestAndLoadOpenAd();
        RunFor(1.5);
        ASSERT_TRUE(ads().IsAdAvailable());
    }
    // Both focus changes are sent without a frame between them, and the tests read the outcome
    // straight after, so the handler has to act within the call.
    void LeaveAndReturn() {
        world().SendApplicationFocus(false);
        world().SendApplicationFocus(true);
    }
};

TEST_F(AdControllerFocusTest, NoAppOpenRightAfterAFullScreenAdClosesButOnTheNextReturn) {
    // The switch is off unless a test sets it, and it is set before the boot.
    SetRemote("New_AppOpen_Ad_Active", "true");
    BootReady();
    LoadOpenAd();
    ads().ShowAd(Type::INTERSTITIAL);
    RunFor(2.2);
    ASSERT_TRUE(TestAdOnScreen());
    EXPECT_TRUE(Logged("=============== GAME PAUSED ===================")) << "the ad took focus";
    eng::Log::ClearLines();
    ASSERT_TRUE(TapClose());
    // Closing the ad gives focus back to the game, which looks like a player returning. The
    // IsAdWasShowing mark set by the show makes the handler skip the app-open ad this once and is
    // cleared in doing so.
    RunFor(0.3);
    ExpectLoggedInOrder("(------ CLOSED INTERSTITIAL AD ------",
                        "=============== GAME UNPAUSED ===================");
    EXPECT_EQ(Shows(AdFormat::AppOpen), 0);
    EXPECT_FALSE(AdConstants::IsAdWasShowing) << "the suppression is used up";
    LeaveAndReturn();
    EXPECT_EQ(Shows(AdFormat::AppOpen), 1);
}

TEST_F(AdControllerFocusTest, LosingFocusIsOnlyLogged) {
    SetRemote("New_AppOpen_Ad_Active", "true");
    BootReady();
    LoadOpenAd();
    // Taken after the slot was filled, so that load is not counted against the focus change.
    const int requests = Requests(AdFormat::AppOpen);
    world().SendApplicationFocus(false);
    RunFor(0.5);
    EXPECT_TRUE(Logged("=============== GAME PAUSED ==================="));
    EXPECT_FALSE(Logged("=============== GAME UNPAUSED ==================="));
    EXPECT_EQ(Shows(AdFormat::AppOpen), 0);
    EXPECT_EQ(Requests(AdFormat::AppOpen), requests);
    EXPECT_FALSE(CounterShown());
}

TEST_F(AdControllerFocusTest, WithTheSwitchOffAReturnAsksForNoAppOpenAd) {
    BootReady();
    LoadOpenAd();
    // The ad is loaded and ready here, so the absence of a show and of a further request is down
    // to the switch.
    const int requests = Requests(AdFormat::AppOpen);
    LeaveAndReturn();
    EXPECT_TRUE(Logged("=============== GAME UNPAUSED ==================="));
    EXPECT_EQ(Shows(AdFormat::AppOpen), 0);
    EXPECT_EQ(Requests(AdFormat::AppOpen), requests);
    EXPECT_FALSE(CounterShown());
}

TEST_F(AdControllerFocusTest, AReturnWithTheSwitchOnGoesThroughTheDispatchersTests) {
    SetRemote("New_AppOpen_Ad_Active", "true");
    BootReady();
    LoadOpenAd();
    // A refused return must leave the loaded ad in its slot: the second return shows it with no
    // new load in between.
    ads().canShowAds = false;
    LeaveAndReturn();
    EXPECT_EQ(Shows(AdFormat::AppOpen), 0) << "refused by canShowAds";
    ads().canShowAds = true;
    LeaveAndReturn();
    EXPECT_EQ(Shows(AdFormat::AppOpen), 1);
}

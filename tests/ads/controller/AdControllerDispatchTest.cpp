// The show dispatcher's entry: which test refuses each kind, what it falls back to, and the
// state-driven entry of the test screens.
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AdDispatchFixture.h"

using eng::adnet::AdFormat;
using Type = AdController::AdType;
using State = AdConstants::States;

namespace {

// One request under one condition: what the dispatcher decided, and whether the count-down
// in front of a ready full-screen ad came up (and for which slot).
struct ShowCase {
    const char* name;
    std::function<void(AdController&)> condition;
    int kind;
    const char* decision;
    const char* armed;  // adtypeToShow once the counter is up; null: no counter
};

void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

void NotReady(AdController& c) {
    c.canShowAds = false;
}
void Offline(AdController&) {
    AdConstants::isInternetAvaialble = false;
}
void AdsOff(AdController&) {
    AdConstants::disableAds();
}
void NoInterstitials(AdController&) {
    AdConstants::showInterstitialAd = false;
}
void NoFullScreen(AdController&) {
    AdConstants::showInterstitialAd = false;
    AdConstants::showStaticAd = false;
}
void OnlyRewardedInterstitial(AdController&) {
    AdConstants::showRewardedAd = false;
}
void NoRewardedFormats(AdController&) {
    AdConstants::showRewardedAd = false;
    AdConstants::showRewardedInterstitialAd = false;
}
void Nothing(AdController&) {}

const std::vector<ShowCase> kCases = {
    // Everything allowed.
    {"Static", Nothing, 0, "STATIC -> ShowStaticAd", "Static"},
    {"Interstitial", Nothing, 1, "INTERSTITIAL -> ShowInterstitialAd", "Interstial"},
    {"Rewarded", Nothing, 2, "REWARDED -> ShowRewardedAd", nullptr},
    {"RewardedInterstitial", Nothing, 3,
     "REWARDED_INTERSTITIAL -> ShowRewardedAdWithOrWithoutConfirmatation(true)", nullptr},
    {"OpenAd", Nothing, 4, "OPEN_AD -> ShowAdIfAvailable", nullptr},
    // Before start-up is done (or on a low-end device).
    {"StaticBeforeReady", NotReady, 0, "STATIC: refused by canShowAds -> ShowCrossPromo(false)",
     nullptr},
    {"InterstitialBeforeReady", NotReady, 1,
     "INTERSTITIAL: refused by canShowAds -> ShowCrossPromo(false)", nullptr},
    {"RewardedBeforeReady", NotReady, 2,
     "REWARDED: refused by canShowAds -> showNoRewardedAdDialog", nullptr},
    {"OpenAdBeforeReady", NotReady, 4, "OPEN_AD: refused by canShowAds -> nothing", nullptr},
    {"RewardedInterstitialBeforeReady", NotReady, 3,
     "REWARDED_INTERSTITIAL -> ShowRewardedAdWithOrWithoutConfirmatation(true)", nullptr},
    // Without the internet status.
    {"StaticOffline", Offline, 0, "STATIC: refused by GetInternetStatus -> ShowCrossPromo(false)",
     nullptr},
    {"RewardedOffline", Offline, 2,
     "REWARDED: refused by GetInternetStatus -> showNoRewardedAdDialog", nullptr},
    // The device profile keeps interstitials off: the moment is the static slot's.
    {"InterstitialServedAsStatic", NoInterstitials, 1, "INTERSTITIAL as STATIC -> ShowStaticAd",
     "Static"},
    {"InterstitialAsStaticRefused", NoFullScreen, 1,
     "INTERSTITIAL as STATIC: refused by showStaticAd -> ShowCrossPromo(false)", nullptr},
    // Ads switched off by the player's purchase: rewarded formats still work.
    {"StaticAdsOff", AdsOff, 0, "STATIC: refused by shouldDisplayAds -> ShowCrossPromo(false)",
     nullptr},
    {"InterstitialAdsOff", AdsOff, 1,
     "INTERSTITIAL: refused by shouldDisplayAds -> ShowCrossPromo(false)", nullptr},
    {"OpenAdAdsOff", AdsOff, 4, "OPEN_AD: refused by shouldDisplayAds -> nothing", nullptr},
    {"RewardedAdsOff", AdsOff, 2, "REWARDED -> ShowRewardedAd", nullptr},
    {"RewardedInterstitialAdsOff", AdsOff, 3,
     "REWARDED_INTERSTITIAL -> ShowRewardedAdWithOrWithoutConfirmatation(true)", nullptr},
    // The rewarded formats' device switches.
    {"RewardedAsConfirmation", OnlyRewardedInterstitial, 2,
     "REWARDED: refused by showRewardedAd -> REWARDED_INTERSTITIAL", nullptr},
    {"RewardedNoFormat", NoRewardedFormats, 2,
     "REWARDED: refused by showRewardedAd -> showNoRewardedAdDialog", nullptr},
    // The app-open ad's own tests.
    {"OpenAdWhileOneShows", [](AdController& c) { c.isOpenAdBeingRequested = true; }, 4,
     "OPEN_AD: refused by isOpenAdBeingRequested -> nothing", nullptr},
    {"OpenAdSwitchedOff", [](AdController&) { AdConstants::showAppOpenAd = false; }, 4,
     "OPEN_AD: refused by showAppOpenAd -> nothing", nullptr},
    // Numbers from scene buttons outside the enumeration.
    {"Five", Nothing, 5, "STATIC: refused by unknown kind -> nothing", nullptr},
    {"Large", Nothing, 99, "STATIC: refused by unknown kind -> nothing", nullptr},
    {"Negative", Nothing, -1, "STATIC: refused by unknown kind -> nothing", nullptr},
};

class ShowAdTableTest : public AdDispatchFixture, public ::testing::WithParamInterface<ShowCase> {
protected:
    void SetUp() override { BootReady(); }
};

}  // namespace

TEST_P(ShowAdTableTest, DecidesAndFallsBackAsTheTableSays) {
    const ShowCase& c = GetParam();
    c.condition(ads());
    AdController::adtypeToShow = "none yet";
    const int fullScreenShows = Shows(AdFormat::Static) + Shows(AdFormat::Interstitial);
    ads().ShowAd(c.kind);
    EXPECT_EQ(ads().ShowDecisionText(), c.decision);
    EXPECT_EQ(CounterShown(), c.armed != nullptr);
    EXPECT_EQ(AdController::adtypeToShow, c.armed ? c.armed : "none yet");
    RunFor(0.5);
    EXPECT_EQ(Shows(AdFormat::Static) + Shows(AdFormat::Interstitial), fullScreenShows)
        << "nothing full-screen shows before the count ends";
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowAdTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Effects beyond the decision ----------------------------------------------------------------

class AdControllerDispatchTest : public AdDispatchFixture {
protected:
    void SetUp() override { BootReady(); }
};

TEST_F(AdControllerDispatchTest, ARefusedFullScreenRequestIsNotRememberedOrRetried) {
    ads().canShowAds = false;
    ads().ShowAd(Type::INTERSTITIAL);
    ads().canShowAds = true;
    RunFor(5.0);
    EXPECT_FALSE(CounterShown());
    EXPECT_EQ(Shows(AdFormat::Interstitial), 0);
}

TEST_F(AdControllerDispatchTest, ADeviceSwitchedOffKindNeverReachesTheNetwork) {
    AdConstants::showStaticAd = false;
    const int requests = Requests(AdFormat::Static);
    ads().ShowAd(Type::STATIC);
    RunFor(3.0);
    EXPECT_EQ(Requests(AdFormat::Static), requests);
    EXPECT_EQ(Shows(AdFormat::Static), 0);
}

TEST_F(AdControllerDispatchTest, ANotReadySlotAsksForALoadAndShowsNoCounter) {
    ads().DestroyInterstitialAd();
    const int requests = Requests(AdFormat::Interstitial);
    ads().ShowAd(Type::INTERSTITIAL);
    EXPECT_EQ(ads().ShowDecisionText(), "INTERSTITIAL -> ShowInterstitialAd");
    EXPECT_FALSE(CounterShown());
    EXPECT_EQ(Requests(AdFormat::Interstitial), requests + 1);
    EXPECT_TRUE(Logged("------ INTERSTITIAL AD IS NOT READY YET -------"));
}

// --- The state-driven entry ---------------------------------------------------------------------

TEST_F(AdControllerDispatchTest, EachStateAsksForItsKind) {
    struct StateCase {
        State state;
        const char* asked;  // null: no request
    };
    const std::vector<StateCase> cases = {
        {State::OnGameOver, "INTERSTITIAL"},
        {State::OnPlaying, "STATIC"},
        {State::OnMainMenu, "STATIC"},
        {State::OnHalfSummaryMenu, "STATIC"},
        {State::OnBecomeActive, "STATIC"},
        {State::OnRewarded, "REWARDED"},
        {State::OnRewardedInterstitial, "REWARDED_INTERSTITIAL"},
        {State::OnMoreGames, nullptr},
        {State::Default, nullptr},
    };
    const char* const untouched = "untouched";  // no ShowAd call replaces it
    for (const StateCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        ads().lastShowDecision = {Type::OPEN_AD, untouched};
        AdConstants::currentState = c.state;
        ads().ChangeState();
        const bool asked = ads().lastShowDecision.refusedBy != untouched;
        EXPECT_EQ(asked, c.asked != nullptr);
        if (c.asked) {
            EXPECT_EQ(AdController::AdTypeName(ads().lastShowDecision.kind), std::string(c.asked));
        }
        EXPECT_EQ(ads().staticAdCount, 1) << "only pauses count";
        CounterPanel()->SetActive(false);
    }
}

TEST_F(AdControllerDispatchTest, BecomingActiveAsksForNothingWhenTheSettingIsOff) {
    ads().showAdsOnBecomeActive = false;
    ads().lastShowDecision = {Type::OPEN_AD, "untouched"};
    AdConstants::currentState = State::OnBecomeActive;
    ads().ChangeState();
    EXPECT_EQ(ads().ShowDecisionText(), "OPEN_AD: refused by untouched -> nothing");
    EXPECT_FALSE(CounterShown());
}

TEST_F(AdControllerDispatchTest, ThreePausesAskForStaticInterstitialStatic) {
    AdConstants::currentState = State::OnPause;
    std::vector<std::string> asked;
    for (int i = 0; i < 3; ++i) {
        ads().ChangeState();
        asked.push_back(ads().ShowDecisionText());
        EXPECT_EQ(CounterShown(), true) << "both slots are ready";
        CounterPanel()->SetActive(false);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"STATIC -> ShowStaticAd",
                                               "INTERSTITIAL -> ShowInterstitialAd",
                                               "STATIC -> ShowStaticAd"}));
    EXPECT_EQ(ads().staticAdCount, 4);
}

TEST_F(AdControllerDispatchTest, ThePauseCountWrapsWithoutOverflowKeepingTheDividendsSign) {
    AdConstants::currentState = State::OnPause;
    ads().staticAdCount = INT_MAX;
    std::vector<std::string> asked;
    for (int i = 0; i < 3; ++i) {
        ads().ChangeState();
        asked.push_back(AdController::AdTypeName(ads().lastShowDecision.kind));
        CounterPanel()->SetActive(false);
    }
    // INT_MAX is odd; past the wrap the remainder is 0 or -1, never 1.
    EXPECT_EQ(asked, (std::vector<std::string>{"STATIC", "INTERSTITIAL", "INTERSTITIAL"}));
    EXPECT_EQ(ads().staticAdCount, INT_MIN + 2);
}

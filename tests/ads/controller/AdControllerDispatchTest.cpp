// The show dispatcher's entry: which test refuses each kind, what it falls back to, and the
// state-driven entry of the test screens.
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AdDispatchFixture.h"
#include "promo/CrossPromoManager.h"
#include "promo/CrossPromotionDialog.h"

using eng::adnet::AdFormat;
using Type = AdController::AdType;
using State = AdConstants::States;

namespace {

// One request under one condition and what the player then meets (see Effects()).
struct ShowCase {
    const char* name;
    std::function<void(AdController&)> condition;
    int kind;
    const char* effect;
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
    {"Static", Nothing, 0, "counter Static"},
    {"Interstitial", Nothing, 1, "counter Interstial"},
    {"Rewarded", Nothing, 2, "rewarded load, reward count-down"},
    {"RewardedInterstitial", Nothing, 3, "confirmation"},
    {"OpenAd", Nothing, 4, "app-open ad"},
    // Before start-up is done (or on a low-end device).
    {"StaticBeforeReady", NotReady, 0, "promotion"},
    {"InterstitialBeforeReady", NotReady, 1, "promotion"},
    {"RewardedBeforeReady", NotReady, 2, "rewarded promotion"},
    {"OpenAdBeforeReady", NotReady, 4, "nothing"},
    {"RewardedInterstitialBeforeReady", NotReady, 3, "confirmation"},
    // Without the internet status the promotions cannot stand in either.
    {"StaticOffline", Offline, 0, "nothing"},
    {"RewardedOffline", Offline, 2, "no rewarded ad"},
    // The device profile keeps interstitials off: the moment is the static slot's.
    {"InterstitialServedAsStatic", NoInterstitials, 1, "counter Static"},
    {"InterstitialAsStaticRefused", NoFullScreen, 1, "promotion"},
    // Ads switched off by the player's purchase: rewarded formats still work.
    {"StaticAdsOff", AdsOff, 0, "promotion"},
    {"InterstitialAdsOff", AdsOff, 1, "promotion"},
    {"OpenAdAdsOff", AdsOff, 4, "nothing"},
    {"RewardedAdsOff", AdsOff, 2, "rewarded load, reward count-down"},
    {"RewardedInterstitialAdsOff", AdsOff, 3, "confirmation"},
    // The rewarded formats' device switches.
    {"RewardedAsConfirmation", OnlyRewardedInterstitial, 2, "confirmation"},
    {"RewardedNoFormat", NoRewardedFormats, 2, "rewarded promotion"},
    // The app-open ad's own tests.
    {"OpenAdWhileOneShows", [](AdController& c) { c.isOpenAdBeingRequested = true; }, 4, "nothing"},
    {"OpenAdSwitchedOff", [](AdController&) { AdConstants::showAppOpenAd = false; }, 4, "nothing"},
    // Numbers from scene buttons outside the enumeration.
    {"Five", Nothing, 5, "nothing"},
    {"Large", Nothing, 99, "nothing"},
    {"Negative", Nothing, -1, "nothing"},
};

class ShowAdTableTest : public AdDispatchFixture, public ::testing::WithParamInterface<ShowCase> {
protected:
    void SetUp() override {
        BootReady();
        for (int f = 0; f < eng::adnet::kAdFormatCount; ++f)
            before_[f] = Requests(static_cast<AdFormat>(f));
        appOpenShows_ = Shows(AdFormat::AppOpen);
    }
    static bool Up(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
    // Everything the request brought up, joined by commas: the count-down in front of a
    // ready slot, a load and the reward count-down, the reward question, a promotion in place
    // of an ad (one that pays locks its close), the no-reward outcome, an app-open ad.
    std::string Effects() {
        std::vector<std::string> seen;
        if (CounterShown())
            seen.push_back("counter " + AdController::adtypeToShow);
        if (Requests(AdFormat::Rewarded) > before_[static_cast<int>(AdFormat::Rewarded)])
            seen.push_back("rewarded load");
        if (Requests(AdFormat::RewardedInterstitial) >
            before_[static_cast<int>(AdFormat::RewardedInterstitial)])
            seen.push_back("rewarded-interstitial load");
        if (Up(ads().RewardAdsCounter))
            seen.push_back("reward count-down");
        if (Up(ads().RewardConfirmationPanel))
            seen.push_back("confirmation");
        if (CrossPromoManager* m = CrossPromoManager::instance) {
            eng::GameObject* o = m->CPObbject1();
            auto* dialog =
                o && o->activeInHierarchy() ? o->GetComponent<CrossPromotionDialog>() : nullptr;
            if (dialog)
                seen.push_back(dialog->rewardedTimer->gameObject().activeSelf()
                                   ? "rewarded promotion"
                                   : "promotion");
        }
        if (Logged("------ NO REWARDED AD AVAILABLE -------"))
            seen.push_back("no rewarded ad");
        if (Shows(AdFormat::AppOpen) > appOpenShows_)
            seen.push_back("app-open ad");
        std::string text;
        for (const std::string& s : seen)
            text += (text.empty() ? "" : ", ") + s;
        return text.empty() ? "nothing" : text;
    }

private:
    int before_[eng::adnet::kAdFormatCount] = {};
    int appOpenShows_ = 0;
};

}  // namespace

TEST_P(ShowAdTableTest, DecidesAndFallsBackAsTheTableSays) {
    const ShowCase& c = GetParam();
    c.condition(ads());
    AdController::adtypeToShow = "none yet";
    eng::Log::ClearLines();
    const int fullScreenShows = Shows(AdFormat::Static) + Shows(AdFormat::Interstitial);
    ads().ShowAd(c.kind);
    RunFor(0.5);  // past the no-reward decision's 0.25 s, within every count-down
    EXPECT_EQ(Effects(), c.effect);
    EXPECT_EQ(Shows(AdFormat::Static) + Shows(AdFormat::Interstitial), fullScreenShows)
        << "nothing full-screen shows before the count ends";
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowAdTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Effects beyond the decision ----------------------------------------------------------------

class AdControllerDispatchTest : public AdDispatchFixture {
protected:
    void SetUp() override { BootReady(); }
    // What a request of the state-driven entry brought up: the count-down armed for a slot,
    // the reward question, or the reward count-down; then it is put away again.
    std::string Brought() {
        std::string brought;
        if (CounterShown())
            brought = AdController::adtypeToShow;
        else if (ads().RewardConfirmationPanel->activeInHierarchy())
            brought = "confirmation";
        else if (ads().RewardAdsCounter->activeInHierarchy())
            brought = "reward count-down";
        CounterPanel()->SetActive(false);
        ads().RewardConfirmationPanel->SetActive(false);
        ads().RewardAdsCounter->SetActive(false);
        return brought;
    }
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
    EXPECT_FALSE(CounterShown());
    EXPECT_EQ(Requests(AdFormat::Interstitial), requests + 1);
    EXPECT_TRUE(Logged("------ INTERSTITIAL AD IS NOT READY YET -------"));
}

// --- The state-driven entry ---------------------------------------------------------------------

TEST_F(AdControllerDispatchTest, EachStateAsksForItsKind) {
    struct StateCase {
        State state;
        const char* brought;  // "": nothing
    };
    const std::vector<StateCase> cases = {
        {State::OnGameOver, "Interstial"},
        {State::OnPlaying, "Static"},
        {State::OnMainMenu, "Static"},
        {State::OnHalfSummaryMenu, "Static"},
        {State::OnBecomeActive, "Static"},
        {State::OnRewarded, "reward count-down"},
        {State::OnRewardedInterstitial, "confirmation"},
        {State::OnMoreGames, ""},
        {State::Default, ""},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        AdController::adtypeToShow = "none yet";
        AdConstants::currentState = c.state;
        ads().ChangeState();
        EXPECT_EQ(Brought(), c.brought);
        EXPECT_EQ(ads().staticAdCount, 1) << "only pauses count";
    }
}

TEST_F(AdControllerDispatchTest, BecomingActiveAsksForNothingWhenTheSettingIsOff) {
    ads().showAdsOnBecomeActive = false;
    AdConstants::currentState = State::OnBecomeActive;
    ads().ChangeState();
    EXPECT_EQ(Brought(), "");
}

TEST_F(AdControllerDispatchTest, ThreePausesAskForStaticInterstitialStatic) {
    AdConstants::currentState = State::OnPause;
    std::vector<std::string> asked;
    for (int i = 0; i < 3; ++i) {
        ads().ChangeState();
        asked.push_back(Brought());  // both slots are ready: each arms its count-down
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"Static", "Interstial", "Static"}));
    EXPECT_EQ(ads().staticAdCount, 4);
}

TEST_F(AdControllerDispatchTest, ThePauseCountWrapsWithoutOverflowKeepingTheDividendsSign) {
    AdConstants::currentState = State::OnPause;
    ads().staticAdCount = INT_MAX;
    std::vector<std::string> asked;
    for (int i = 0; i < 3; ++i) {
        ads().ChangeState();
        asked.push_back(Brought());
    }
    // INT_MAX is odd; past the wrap the remainder is 0 or -1, never 1.
    EXPECT_EQ(asked, (std::vector<std::string>{"Static", "Interstial", "Interstial"}));
    EXPECT_EQ(ads().staticAdCount, INT_MIN + 2);
}

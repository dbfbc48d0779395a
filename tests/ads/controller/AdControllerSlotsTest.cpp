/*
 * Exercises the ad slots of a controller that has already booted: static, interstitial, rewarded
 * and rewarded interstitial. SetUp adds plain functions to the controller's static events and runs
 * the boot; a test then requests or shows an ad, moves the simulated clock on and checks request
 * counts, log lines and flags. Ads are closed through the TestAdClose button, and the order of
 * events is read back from g_hooks. Latency, fill and show failure are set on the network before
 * the request they are meant for. AdConstants holds static flags, so tests that switch one off put
 * it back.
 */
#include <string>
#include <vector>

#include "AdControllerFixture.h"
#include "ads/util/AdConstants.h"
#include "platform/ui/Button.h"
#include "promo/CrossPromoManager.h"

using eng::adnet::AdFormat;
using Type = AdController::AdType;

namespace {

// What the closed hooks saw of the slot's own reload when they ran.
std::vector<std::string> g_hooks;
// Reads the request flag at the moment the event is raised, so the text tells whether the reload
// was started before or after the hook.
void OnStaticClosed() {
    g_hooks.push_back(std::string("static closed, reloading ") +
                      (AdController::instance->isStaticAdBeingRequested ? "yes" : "no"));
}
void OnVideoClosed() {
    g_hooks.push_back(std::string("video closed, reloading ") +
                      (AdController::instance->isInterstitialAdBeingRequested ? "yes" : "no"));
}
void OnGaveReward() {
    g_hooks.push_back("gave reward");
}
void OnCancelledReward() {
    g_hooks.push_back("cancelled reward");
}

// The boot runs until the first load flow is done and both interstitial slots are ready.
class AdControllerSlotsTest : public AdControllerFixture {
protected:
    void SetUp() override {
        // The list is a global and would otherwise carry the events of an earlier test into this
        // one.
        g_hooks.clear();
        // The events are static members, so hooks can be added before Launch creates a controller,
        // and they must be taken off again in TearDown.
        AdController::staticAdClosedMethod.Add(&OnStaticClosed);
        AdController::videoAdClosedMethod.Add(&OnVideoClosed);
        AdController::gaveRewardMethod.Add(&OnGaveReward);
        AdController::cancelRewardedAdMethod.Add(&OnCancelledReward);
        Launch();
        // The boot asks for the interstitial about 4.7 s in and for the static ad about 6.7 s in,
        // so 8 s leaves both time to load.
        RunUntil(8.0);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a
        // half-booted controller; TearDown still runs.
        ASSERT_TRUE(ads().isFirstAdsFlowdone);
        ASSERT_TRUE(ads().staticAd() && ads().staticAd()->IsLoaded());
        ASSERT_TRUE(ads().interstitialAd() && ads().interstitialAd()->IsLoaded());
        // These flags are static, so they are cleared to make sure that a true seen later comes
        // from the test's own show.
        AdConstants::IsAdWasShowing = false;
        AdConstants::sawRewarded = false;
        AdConstants::sawCompleteRewardedAd = false;
    }
    // Mirrors SetUp with the same function addresses. A hook left behind would be added a second
    // time by the next test and record its events twice.
    void TearDown() override {
        AdController::staticAdClosedMethod.Remove(&OnStaticClosed);
        AdController::videoAdClosedMethod.Remove(&OnVideoClosed);
        AdController::gaveRewardMethod.Remove(&OnGaveReward);
        AdController::cancelRewardedAdMethod.Remove(&OnCancelledReward);
        AdControllerFixture::TearDown();
    }
    // False covers both a missing object and one hidden by itself or by a parent, so a negative
    // check does not tell these apart.
    bool Shown(const std::string& name) {
        eng::GameObject* o = world().Find(name);
        return o && o->activeInHierarchy();
    }
    // Returns false when no ad is on screen, when the button is missing or when the press is not
    // taken. Callers assert on it, since the checks after a close mean nothing if the ad is still
    // open.
    bool TapClose() {
        eng::GameObject* o = world().Find("TestAdClose");
        auto* b = o ? o->GetComponent<eng::Button>() : nullptr;
        return b && b->Press();
    }
};

}  // namespace

// --- Static and interstitial -----------------------------------------------------------------

TEST_F(AdControllerSlotsTest, AReadySlotArmsTheCounterWithItsName) {
    // The panel has to start hidden, or its being visible after the show request would prove
    // nothing.
    ASSERT_TRUE(ads().AdsCounterPanel);
    EXPECT_FALSE(ads().AdsCounterPanel->activeSelf());
    ads().ShowStaticAd(false);
    EXPECT_EQ(ads().cur_AdType, Type::STATIC);
    EXPECT_EQ(AdController::adtypeToShow, "Static");
    EXPECT_TRUE(ads().AdsCounterPanel->activeInHierarchy()) << "the count-down is up";
    // No time passes between the two requests, so the second replaces the type and name while the
    // first count-down is still up.
    ads().ShowInterstitialAd(true);
    EXPECT_EQ(ads().cur_AdType, Type::INTERSTITIAL);
    EXPECT_EQ(AdController::adtypeToShow, "Interstial");
    EXPECT_FALSE(Logged("------ STATIC AD IS NOT READY YET -------"));
}

TEST_F(AdControllerSlotsTest, ANotReadySlotOffersTheCrossPromotionAndLoadsOnce) {
    // Must come before the request. No time runs in this test, so the 1 s load is still in flight
    // at the show.
    network().SetLatency(AdFormat::Static, 1.0);
    ads().RequestAndLoadStaticlAd();  // replaces the ready ad with one still loading
    // Counted after the test's own request, so equality further down means that the show added
    // none.
    const int requests = Requests(AdFormat::Static);
    eng::Log::ClearLines();
    ads().ShowStaticAd(false);
    EXPECT_TRUE(Logged("------ STATIC AD IS NOT READY YET -------"));
    ASSERT_NE(CrossPromoManager::instance, nullptr);
    EXPECT_NE(CrossPromoManager::instance->CPObbject1(), nullptr) << "the promotion is shown";
    EXPECT_EQ(Requests(AdFormat::Static), requests) << "the load in flight is kept";
    // The type is recorded even though the slot was not ready.
    EXPECT_EQ(ads().cur_AdType, Type::STATIC);
}

// Differs from ShowStaticAd in the test above: with the slot emptied, ShowStatic neither starts a
// load nor falls back to the promotion.
TEST_F(AdControllerSlotsTest, ShowStaticWithoutAnAdDoesNothing) {
    ads().DestroyStaticAd();
    const int requests = Requests(AdFormat::Static);
    eng::Log::ClearLines();
    ads().ShowStatic();
    EXPECT_EQ(Requests(AdFormat::Static), requests);
    EXPECT_EQ(CrossPromoManager::instance->CPObbject1(), nullptr) << "no promotion either";
    EXPECT_FALSE(ads().IsStaticAdIsAvailable());
}

// The hook sees the request flag already set, which fixes the order: reload first, then the event.
// Swapping the two in the controller would turn the recorded text into "no".
TEST_F(AdControllerSlotsTest, AClosedStaticAdReloadsBeforeItsHookAndMarksTheShow) {
    const int requests = Requests(AdFormat::Static);
    eng::Log::ClearLines();
    // Shows the ad object directly, which leaves the counter panel and its wait out of the test.
    ads().staticAd()->Show();
    // A short run of the clock gives the show and paid events time to arrive before the log is
    // read.
    RunFor(0.2);
    EXPECT_TRUE(Logged("(------ SHOWING STATIC AD ------"));
    EXPECT_TRUE(Logged("(------ PAID EVENT STATIC AD ------")) << "the scene sends paid events";
    EXPECT_TRUE(Logged("currentImpressionRevenue")) << "the paid impression reached analytics";
    ASSERT_TRUE(TapClose());
    RunFor(0.2);
    EXPECT_TRUE(Logged("(------ CLOSED STATIC AD ------"));
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    EXPECT_EQ(Requests(AdFormat::Static), requests + 1);
    EXPECT_EQ(g_hooks, std::vector<std::string>{"static closed, reloading yes"});
}

// The reverse order of the static slot: the hook records "no", yet the request flag is true once
// the close has been handled. Code hooked to the two events therefore sees different states.
TEST_F(AdControllerSlotsTest, AClosedInterstitialRaisesItsHookBeforeItReloads) {
    const int requests = Requests(AdFormat::Interstitial);
    ads().interstitialAd()->Show();
    RunFor(0.2);
    EXPECT_TRUE(Logged("(------ SHOWING INTERSTITIAL AD ------"));
    ASSERT_TRUE(TapClose());
    RunFor(0.2);
    EXPECT_TRUE(Logged("(------ CLOSED INTERSTITIAL AD ------"));
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    EXPECT_EQ(Requests(AdFormat::Interstitial), requests + 1);
    EXPECT_TRUE(ads().isInterstitialAdBeingRequested);
    EXPECT_EQ(g_hooks, std::vector<std::string>{"video closed, reloading no"});
}

TEST_F(AdControllerSlotsTest, AFailedShowKeepsTheAdAndDoesNotReload) {
    // Set before the request, because the behaviour has to be in place when the ad is loaded; the
    // ad left over from the boot would not serve.
    network().SetShowFails(AdFormat::Static, true);
    ads().RequestAndLoadStaticlAd();  // an ad loaded under the failing behaviour
    RunFor(1.5);
    ASSERT_TRUE(ads().staticAd() && ads().staticAd()->IsLoaded());
    // Taken after the replacement ad has loaded, so an unchanged count shows that the failed show
    // asked for nothing.
    const int requests = Requests(AdFormat::Static);
    ads().staticAd()->Show();
    RunFor(0.2);
    EXPECT_TRUE(Logged("(------ SHOWING FAILED STATIC AD ------"));
    EXPECT_TRUE(ads().IsStaticAdAvailable());
    EXPECT_EQ(Requests(AdFormat::Static), requests);
}

// --- Rewarded ----------------------------------------------------------------------------------

TEST_F(AdControllerSlotsTest, ARewardedAdWatchedToTheEndMarksTheRewardAndHandsOverAtClose) {
    // The steps add up from this call: loaded by 1.5 s, shown by 3.1 s, and reward earned by 8.6
    // s, when the ad is closed.
    ads().ShowRewardedAd();
    EXPECT_EQ(ads().RewardedAdTypeToShow, "Rewarded");
    EXPECT_TRUE(ads().isRewardedAdBeingRequested);
    EXPECT_TRUE(Shown("RewardAdsCounter"));
    RunFor(1.5);
    ASSERT_TRUE(ads().IsRewardedAdAvailable());
    EXPECT_TRUE(ads().isRewardedAdLoaded);
    EXPECT_TRUE(ads().canShowAds);
    RunFor(1.6);  // the count-down ends and shows the ad
    EXPECT_FALSE(Shown("RewardAdsCounter"));
    EXPECT_EQ(network().ShowCount(AdFormat::Rewarded), 1);
    RunFor(5.5);
    EXPECT_TRUE(AdConstants::sawRewarded);
    EXPECT_TRUE(AdConstants::sawCompleteRewardedAd);
    EXPECT_EQ(AdConstants::previousRewardedAdShown, AdConstants::RewardedAdsShowState::Rewarded);
    EXPECT_TRUE(Logged("(------ PAID EVENT REWARDED AD ------"));
    AdConstants::IsAdWasShowing = false;  // set by the show; the close must not set it again
    ASSERT_TRUE(TapClose());
    RunFor(0.2);
    // The close is known by now but the reward is not decided. The hook arrives between 0.2 s and
    // 0.3 s after the tap, so the two short runs bracket that delay.
    EXPECT_TRUE(Logged("(------ CLOSED REWARDED AD ------"));
    EXPECT_TRUE(g_hooks.empty()) << "decided after delayForGaveReward";
    RunFor(0.1);
    EXPECT_EQ(g_hooks, std::vector<std::string>{"gave reward"});
    EXPECT_FALSE(AdConstants::sawRewarded) << "cleared by the decision";
    EXPECT_FALSE(AdConstants::IsAdWasShowing) << "only the rewarded interstitial's close marks it";
    EXPECT_NE(ads().rewardedAd(), nullptr) << "kept until the next request";
}

// The ad is closed about 2 s after the 3.1 s mark, while the full-watch test allows 5.5 s for the
// reward. The mark is still false when the delayed decision is made, so the cancel hook runs
// instead of the reward hook.
TEST_F(AdControllerSlotsTest, ARewardedAdClosedEarlyLeavesTheRewardUnmarked) {
    ads().ShowRewardedAd();
    RunFor(3.1);
    ASSERT_EQ(network().ShowCount(AdFormat::Rewarded), 1);
    RunFor(2.0);
    ASSERT_TRUE(TapClose());
    // Longer than the 0.3 s within which the full-watch test sees its decision.
    RunFor(0.5);
    EXPECT_FALSE(AdConstants::sawRewarded);
    EXPECT_EQ(g_hooks, std::vector<std::string>{"cancelled reward"});
}

TEST_F(AdControllerSlotsTest, AFailedRewardedLoadStillAllowsAdsAndLeavesTheSlotEmpty) {
    network().SetFill(AdFormat::Rewarded, false);
    // The boot left this true, so it is lowered first to show that the failed load raises it
    // again.
    ads().canShowAds = false;
    ads().RequestAndLoadRewardedAd();
    RunFor(1.5);
    EXPECT_TRUE(Logged("(------ LOAD FAILED REWARDED AD ------"));
    EXPECT_EQ(ads().rewardedAd(), nullptr);
    EXPECT_TRUE(ads().canShowAds);
    // True although the slot is null, so this flag alone does not prove that there is an ad to
    // show; the slot has to be checked as well.
    EXPECT_TRUE(ads().isRewardedAdLoaded);
    EXPECT_FALSE(ads().isRewardedAdBeingRequested);
}

TEST_F(AdControllerSlotsTest, AFinishedRewardedLoadReleasesQueuedSlotsStaticFirst) {
    // Keeps the rewarded load in flight, which is what makes the next two requests queue instead
    // of starting.
    network().SetLatency(AdFormat::Rewarded, 1.0);
    ads().RequestAndLoadRewardedAd();
    ads().RequestAndLoadInterstitialAd();
    ads().RequestAndLoadStaticlAd();
    // The queue text keeps the order of the calls, but the release below does not follow it:
    // static goes first although it was queued second.
    EXPECT_EQ(ads().QueueText(), "INTERSTITIAL,STATIC");
    // Drops the request lines of the boot, which could otherwise satisfy the order check.
    eng::Log::ClearLines();
    RunFor(1.2);
    EXPECT_EQ(ads().QueueText(), "-");
    ExpectLoggedInOrder("------ REQUESTING STATIC AD -------",
                        "------ REQUESTING INTERSITIAL AD -------");
}

// Two show calls leave one queue entry and lead to one request, so repeated taps during another
// slot's load do not pile up.
TEST_F(AdControllerSlotsTest, ARewardedRequestWaitsBehindAStaticLoad) {
    network().SetLatency(AdFormat::Static, 1.0);
    ads().RequestAndLoadStaticlAd();
    const int requests = Requests(AdFormat::Rewarded);
    ads().ShowRewardedAd();
    ads().ShowRewardedAd();
    EXPECT_EQ(ads().QueueText(), "REWARDED");
    EXPECT_EQ(Requests(AdFormat::Rewarded), requests);
    // Just past the 1 s static load, whose end releases the queue.
    RunFor(1.2);
    EXPECT_EQ(Requests(AdFormat::Rewarded), requests + 1) << "released by the static load";
}

// --- Rewarded interstitial ------------------------------------------------------------------

TEST_F(AdControllerSlotsTest, ARewardedInterstitialIsHandedOverShownAndDroppedAtClose) {
    // Same timing as the rewarded slot: loaded by 1.5 s, shown by 3.1 s, reward marked by 8.6 s.
    ads().ShowRewardedInterstitialAd();
    EXPECT_EQ(ads().RewardedAdTypeToShow, "RewardedInterstitial");
    EXPECT_TRUE(ads().isRewardedInterstitialAdBeingRequested);
    EXPECT_FALSE(ads().IsRewardedInterstitialAdAvailable()) << "no object before the load";
    RunFor(1.5);
    ASSERT_TRUE(ads().IsRewardedInterstitialAdIsAvailable());
    EXPECT_TRUE(ads().isRewardedInterstitialLoaded);
    RunFor(1.6);  // the count-down shows it
    EXPECT_EQ(network().ShowCount(AdFormat::RewardedInterstitial), 1);
    RunFor(5.5);
    EXPECT_TRUE(AdConstants::sawRewarded);
    EXPECT_EQ(AdConstants::previousRewardedAdShown,
              AdConstants::RewardedAdsShowState::RewardedInterstitial);
    EXPECT_TRUE(Logged("(------ PAID EVENT REWARDED INTERSTITIAL AD ------"));
    ASSERT_TRUE(TapClose());
    RunFor(0.2);
    EXPECT_TRUE(Logged("(------ CLOSED REWARDED INTERSTITIAL AD ------"));
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    // Unlike the rewarded slot, which keeps its object until the next request, this one is emptied
    // at the close.
    EXPECT_FALSE(ads().IsRewardedInterstitialAdAvailable());
    RunFor(0.1);
    EXPECT_EQ(g_hooks, std::vector<std::string>{"gave reward"});
}

// With its ad unit id cleared the request is refused at once. The refusal itself has to finish the
// flow, because no load callback will come to do it.
TEST_F(AdControllerSlotsTest, ARefusedRewardedInterstitialEndsTheFirstLoadFlow) {
    // Both flags were raised by the boot and are lowered here, so the checks below see what the
    // refusal sets.
    ads().isFirstAdsFlowdone = false;
    ads().canShowAds = false;
    ads().ANDROID_Rewarded_Interstitial.clear();
    ads().LoadAd(Type::REWARDED_INTERSTITIAL);
    EXPECT_TRUE(ads().isFirstAdsFlowdone);
    EXPECT_TRUE(ads().canShowAds);
    EXPECT_FALSE(ads().isRewardedInterstitialAdBeingRequested);
}

// In the first flow a refused slot must pass the turn on, or the flow would stop there. The static
// request follows within the same call, without any time running.
TEST_F(AdControllerSlotsTest, ARefusedRewardedRequestInTheFirstFlowMovesOnToStatic) {
    ads().isFirstAdsFlowdone = false;
    AdConstants::showRewardedAd = false;
    const int requests = Requests(AdFormat::Static);
    ads().LoadAd(Type::REWARDED);
    EXPECT_EQ(Requests(AdFormat::Static), requests + 1);
    EXPECT_FALSE(ads().isRewardedAdBeingRequested);
    // Put back by hand, because the flag is static and does not go away with the controller.
    AdConstants::showRewardedAd = true;
}

// --- Entries without the network, paid events switched off ------------------------------------

TEST_F(AdControllerSlotsTest, AnEntryWithoutReachabilityShowsTheNoInternetDialogAndLoadsNothing) {
    // Member function pointers let both entries go through the same steps; the name appears in the
    // trace of a failing case.
    struct Entry {
        const char* name;
        void (AdController::*call)();
        AdFormat format;
    };
    const Entry entries[] = {
        {"rewarded", &AdController::ShowRewardedAd, AdFormat::Rewarded},
        {"rewarded interstitial", &AdController::ShowRewardedInterstitialAdFunc,
         AdFormat::RewardedInterstitial},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        // Takes the device offline, whereas the next test leaves the network up and lowers the
        // stored internet status.
        outside().network.SetOnline(false);
        const int requests = Requests(e.format);
        (ads().*e.call)();
        EXPECT_TRUE(Shown("internetNotAvailable"));
        EXPECT_FALSE(Shown("RewardAdsCounter"));
        EXPECT_EQ(Requests(e.format), requests);
        EXPECT_FALSE(ads().isRewardedAdBeingRequested);
        EXPECT_FALSE(ads().isRewardedInterstitialAdBeingRequested);
        outside().network.SetOnline(true);
        // Without this wait the second case could pass on the dialog left by the first.
        RunFor(11.0);  // the dialog goes
    }
}

TEST_F(AdControllerSlotsTest, ARewardedEntryWithoutInternetStatusAsksForTheNoAdDialog) {
    struct Entry {
        const char* name;
        void (AdController::*call)();
    };
    const Entry entries[] = {
        {"rewarded", &AdController::ShowRewarded},
        {"rewarded interstitial", &AdController::ShowRewardedInterstitial},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        AdConstants::isInternetAvaialble = false;
        // Raised first so that the check below shows the entry lowering it; the log line and the
        // dialog follow within 0.3 s.
        ads().showNoAdAvailable = true;
        eng::Log::ClearLines();
        (ads().*e.call)();
        EXPECT_FALSE(ads().showNoAdAvailable);
        EXPECT_FALSE(Shown("RewardAdsCounter"));
        EXPECT_FALSE(ads().isRewardedAdBeingRequested);
        EXPECT_FALSE(ads().isRewardedInterstitialAdBeingRequested);
        RunFor(0.3);
        EXPECT_TRUE(Logged("------ NO REWARDED AD AVAILABLE -------"));
        EXPECT_TRUE(Shown("rewardedAdNotAvailable"));
        AdConstants::isInternetAvaialble = true;
        RunFor(11.0);  // the dialog goes
    }
}

// The plain show requests of a ready slot arm its count-down only with the internet status
// (and ads on).
TEST_F(AdControllerSlotsTest, ThePlainShowRequestsNeedTheInternetStatus) {
    struct Entry {
        const char* name;
        void (AdController::*call)();
    };
    const Entry entries[] = {
        {"static", &AdController::ShowStatic},
        {"interstitial", &AdController::ShowInterstitial},
    };
    // The panel object is looked up once and stays the same through both cases.
    eng::GameObject* counter = ads().AdsCounterPanel.get();
    ASSERT_NE(counter, nullptr);
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        AdConstants::isInternetAvaialble = false;
        (ads().*e.call)();
        EXPECT_FALSE(counter->activeInHierarchy());
        AdConstants::isInternetAvaialble = true;
        (ads().*e.call)();
        EXPECT_TRUE(counter->activeInHierarchy());
        // No time runs in the loop, so the count-down does not get as far as showing an ad. Hiding
        // the panel gives the next case a clean first check.
        counter->SetActive(false);
    }
}

// The setting takes effect at the request, not at the show: an ad requested while it was off stays
// silent even after it is turned on.
TEST_F(AdControllerSlotsTest, APaidEventIsReportedOnlyForAdsRequestedWhileTheSettingWasOn) {
    ads().sendAdPaidEvents = false;
    ads().RequestAndLoadStaticlAd();
    RunFor(1.5);
    ads().sendAdPaidEvents = true;  // too late for the ad already requested
    // Removes earlier lines, so the missing paid event is judged on this show alone.
    eng::Log::ClearLines();
    ads().staticAd()->Show();
    RunFor(0.2);
    EXPECT_TRUE(Logged("(------ SHOWING STATIC AD ------"));
    EXPECT_FALSE(Logged("(------ PAID EVENT STATIC AD ------"));
}

/*
 * Drives the rewarded half of the advertisement controller in a simulated world, from the choice
 * of format to the call that pays or ends a pending reward. A request may first ask for
 * confirmation, then counts three seconds down, shows an ad or falls back to a dialog, and the
 * close leads to one decision after a short delay. The tests advance simulated time with RunFor,
 * press buttons by object name, and read the outcome from show counts, log lines and the calls a
 * recording receiver has noted. Much of the state lies in static AdConstants fields shared by
 * controller and tests, so the boot must come before a test sets them.
 */
#include <string>
#include <vector>

#include "AdControllerFixture.h"
#include "ads/reward/RewardReceiver.h"
#include "ads/util/AdConstants.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using eng::adnet::AdFormat;
using Type = AdController::AdType;
using Shown = AdConstants::RewardedAdsShowState;

namespace {

// A game side that records what the reward delivery asked of it.
class RecordingReceiver : public RewardReceiver {
public:
    // Brace lists in the tests fill this in the order coins, negotiation, bargain. The Give
    // methods leave it set, so a second payment for the same show would be noted as a second call
    // and not hidden by an emptied flag.
    Pending pending;
    std::vector<std::string> calls;

    Pending PendingReward() const override { return pending; }
    void GiveCoinsReward() override { Note("coins"); }
    void GiveNegotiationReward() override { Note("negotiation"); }
    void GiveBargainReward() override { Note("bargain"); }
    void EndCoinsRequest() override { Note("end coins"); }
    // Unlike the other reactions this one changes the state too: after it, a further delivery
    // finds nothing to pay.
    void ClearPendingReward() override {
        Note("clear");
        pending = {};
    }

private:
    void Note(const char* what) { calls.emplace_back(what); }
};

// The boot runs until the first load flow is done; the game side is a recorder.
class AdControllerRewardFlowTest : public AdControllerFixture {
protected:
    RecordingReceiver game;

    void SetUp() override { Boot(); }
    void TearDown() override {
        // The receiver is a member of the test object, so it has to leave the static registration
        // before it is destroyed.
        RewardReceiver::Unregister(&game);
        AdControllerFixture::TearDown();
    }
    // Without cross promotion, so that the fallback is the flow's own.
    void Boot() {
        // Set ahead of the launch, so that the setting is in place when the controller starts.
        SetField("showCrossPromotions", "false");
        Launch();
        RunUntil(8.0);
        // A fatal assertion in a helper ends only the helper. A failed boot is reported here, yet
        // the test that called it goes on.
        ASSERT_TRUE(ads().isFirstAdsFlowdone);
        // Both flags are static and may carry over from an earlier show when a test boots again
        // for its next case.
        AdConstants::IsAdWasShowing = false;
        AdConstants::sawRewarded = false;
        // Registered after the launch, and the list is emptied afterwards, so a test sees just the
        // calls that its own steps cause.
        RewardReceiver::Register(&game);
        game.calls.clear();
    }

    // Gives null for a missing object and for one hidden by itself or by a parent, so one check
    // covers both.
    eng::GameObject* Visible(const std::string& name) {
        eng::GameObject* o = world().Find(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    int VisibleCount(const std::string& name) {
        int n = 0;
        for (eng::GameObject* o : world().FindAllByName(name))
            n += o->activeInHierarchy() ? 1 : 0;
        return n;
    }
    // Fails for a hidden button as well as for a missing one, which lets the tests prove that a
    // panel was really on screen when it was pressed.
    bool Tap(const std::string& name) {
        eng::GameObject* o = Visible(name);
        auto* b = o ? o->GetComponent<eng::Button>() : nullptr;
        return b && b->Press();
    }
    // The tables that boot once per case expect 0 or 1 here, so they rely on the count starting
    // again with each boot.
    int Shows(AdFormat format) { return network().ShowCount(format); }
    // Counts whole lines equal to the text, not lines containing it, to tell one fallback from
    // two.
    int LinesLike(const std::string& text) {
        int n = 0;
        for (const std::string& line : eng::Log::Lines())
            n += line == text ? 1 : 0;
        return n;
    }
    // Both rewarded slots hold a loaded ad.
    void LoadBoth() {
        ads().RequestAndLoadRewardedAd();
        ads().RequestAndLoadRewardedInterstitialAd();
        // Loads finish in simulated time, so the slots are checked after a wait and not right
        // after the requests.
        RunFor(1.5);
        ASSERT_TRUE(ads().IsRewardedAdAvailable());
        ASSERT_TRUE(ads().IsRewardedInterstitialAdAvailable());
    }
    // Watches the ad on screen to its reward (or not) and closes it.
    void WatchAndClose(double seconds) {
        RunFor(seconds);
        ASSERT_TRUE(Tap("TestAdClose"));
        // Half a second outlasts the delay between the close and the reward decision, so callers
        // can check the outcome at once.
        RunFor(0.5);
    }
};

}  // namespace

// --- Choice of format -------------------------------------------------------------------------

TEST_F(AdControllerRewardFlowTest, TheChooserFollowsTheAlternationTable) {
    enum Result { R, RI, Fallback, Nothing };
    struct Case {
        const char* asked;
        bool rReady, riPresent;
        Shown previous;
        Result result;
    };
    // The asked format wins unless it was also the last one shown and the other is there. With
    // both loaded, "Rewarded" after a rewarded show gives the rewarded interstitial, while after
    // None it gives the rewarded ad. A missing format is replaced by the other even if that
    // repeats the last show, and with neither there the fallback runs. A request that names no
    // rewarded format shows nothing and does not fall back.
    const Case cases[] = {
        {"Rewarded", true, false, Shown::Rewarded, R},
        {"Rewarded", true, true, Shown::None, R},
        {"Rewarded", true, true, Shown::RewardedInterstitial, R},
        {"Rewarded", true, true, Shown::Rewarded, RI},
        {"Rewarded", false, true, Shown::None, RI},
        {"Rewarded", false, false, Shown::Rewarded, Fallback},
        {"RewardedInterstitial", false, true, Shown::RewardedInterstitial, RI},
        {"RewardedInterstitial", true, true, Shown::Rewarded, RI},
        {"RewardedInterstitial", true, true, Shown::RewardedInterstitial, R},
        {"RewardedInterstitial", true, false, Shown::None, R},
        {"RewardedInterstitial", false, false, Shown::RewardedInterstitial, Fallback},
        {"Interstitial", true, true, Shown::Rewarded, Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asked) + " R " + (c.rReady ? "ready" : "-") + " RI " +
                     (c.riPresent ? "present" : "-") + " previous " +
                     std::to_string(static_cast<int>(c.previous)));
        Boot();
        if (c.rReady)
            ads().RequestAndLoadRewardedAd();
        if (c.riPresent)
            ads().RequestAndLoadRewardedInterstitialAd();
        RunFor(1.5);
        // Written after the boot and the loads, directly before the choice, so the case's value is
        // the one that the chooser reads.
        AdConstants::previousRewardedAdShown = c.previous;
        ads().RewardedAdTypeToShow = c.asked;
        // The fallback is recognised by its log line, so lines of the previous case must be gone.
        eng::Log::ClearLines();
        ads().CheckWhichAdToShow();
        // Long enough for the fallback, which waits more than 0.2 s before it logs.
        RunFor(0.3);
        EXPECT_EQ(Shows(AdFormat::Rewarded), c.result == R ? 1 : 0);
        EXPECT_EQ(Shows(AdFormat::RewardedInterstitial), c.result == RI ? 1 : 0);
        EXPECT_EQ(Logged("------ NO REWARDED AD AVAILABLE -------"), c.result == Fallback);
        EXPECT_EQ(AdConstants::IsAdWasShowing, c.result == R || c.result == RI);
        // The fallback also forgets the alternation. Its rows start from Rewarded and
        // RewardedInterstitial, so None can only come from the reset.
        if (c.result == Fallback) {
            EXPECT_EQ(AdConstants::previousRewardedAdShown, Shown::None);
        }
    }
}

TEST_F(AdControllerRewardFlowTest, AskingTwiceForRewardedShowsEachFormatInTurn) {
    LoadBoth();
    ads().ShowRewardedAd();
    // Three seconds of count-down plus a margin; the ad is on screen for about 0.1 s when this
    // returns.
    RunFor(3.1);
    EXPECT_EQ(Shows(AdFormat::Rewarded), 1);
    EXPECT_FALSE(ads().isRewardedAdBeingRequested);
    WatchAndClose(5.5);
    // The first show marked Rewarded as the last format, so with both slots filled the same
    // request now goes to the rewarded interstitial.
    ads().ShowRewardedAd();  // a fresh rewarded load; the rewarded interstitial is still there
    RunFor(3.1);
    EXPECT_EQ(Shows(AdFormat::Rewarded), 1);
    EXPECT_EQ(Shows(AdFormat::RewardedInterstitial), 1);
    WatchAndClose(5.5);
    EXPECT_EQ(AdConstants::previousRewardedAdShown, Shown::RewardedInterstitial);
}

// Without a rewarded-interstitial unit there is nothing to alternate with: a rewarded show
// leaves the alternation as it was, and so does a show with the unit set but another format.
TEST_F(AdControllerRewardFlowTest,
       ARewardedShowMarksTheAlternationOnlyWithARewardedInterstitialUnit) {
    for (const bool unit : {false, true}) {
        SCOPED_TRACE(unit ? "with the unit" : "without the unit");
        Boot();
        if (!unit)
            ads().ANDROID_Rewarded_Interstitial.clear();
        // Starting from None makes the two outcomes differ: an untouched alternation still reads
        // None, a marked one reads Rewarded.
        AdConstants::previousRewardedAdShown = Shown::None;
        ads().ShowRewardedAd();
        RunFor(3.2);
        ASSERT_EQ(Shows(AdFormat::Rewarded), 1);
        EXPECT_EQ(AdConstants::previousRewardedAdShown, unit ? Shown::Rewarded : Shown::None);
        WatchAndClose(5.5);
    }
}

TEST_F(AdControllerRewardFlowTest, ARewardedInterstitialRequestWithoutOneShowsALoadedRewardedAd) {
    // With no fill the interstitial slot stays empty, so after the count-down the choice falls to
    // the rewarded ad loaded beforehand.
    network().SetFill(AdFormat::RewardedInterstitial, false);
    ads().RequestAndLoadRewardedAd();
    RunFor(1.5);
    ads().ShowRewardedInterstitialAd();
    RunFor(3.1);
    EXPECT_EQ(Shows(AdFormat::Rewarded), 1);
    EXPECT_EQ(Shows(AdFormat::RewardedInterstitial), 0);
}

// --- Confirmation -----------------------------------------------------------------------------

TEST_F(AdControllerRewardFlowTest, TheConfirmationAcceptedCountsDownAndShowsTheAd) {
    ads().ShowAd(Type::REWARDED_INTERSTITIAL);
    ASSERT_TRUE(Visible("RewardConfirmationPanel"));
    ASSERT_TRUE(Tap("ShowRewardedAdWithOrWithoutConfirmatation"));
    EXPECT_FALSE(Visible("RewardConfirmationPanel"));
    ASSERT_TRUE(Visible("RewardAdsCounter"));
    EXPECT_EQ(Visible("RewardAdsCounter")->GetComponent<eng::Label>()->text, "Reward in 3");
    EXPECT_EQ(ads().RewardedAdTypeToShow, "RewardedInterstitial");
    // Just short of the end: at 2.95 s the last second is still shown, and the next 0.1 s crosses
    // the three-second limit, which hides the counter and shows the ad.
    RunFor(2.95);
    EXPECT_TRUE(Visible("RewardAdsCounter"));
    EXPECT_EQ(Visible("RewardAdsCounter")->GetComponent<eng::Label>()->text, "Reward in 1");
    RunFor(0.1);
    EXPECT_FALSE(Visible("RewardAdsCounter"));
    EXPECT_EQ(Shows(AdFormat::RewardedInterstitial), 1);
}

TEST_F(AdControllerRewardFlowTest, DecliningTheConfirmationEndsThePendingRewardUnpaid) {
    game.pending.coins = true;
    ads().ShowAd(Type::REWARDED_INTERSTITIAL);
    ASSERT_TRUE(Tap("RewardConfirmationPanelClose"));
    EXPECT_FALSE(Visible("RewardConfirmationPanel"));
    // The coin request is ended before the flags are cleared; the list comparison checks that
    // order too.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"end coins", "clear"}));
    // Longer than a whole count-down, so an ad still on its way after the decline would have
    // appeared by now.
    RunFor(4.0);
    EXPECT_EQ(Requests(AdFormat::RewardedInterstitial), 0);
    EXPECT_EQ(Shows(AdFormat::RewardedInterstitial), 0);
}

TEST_F(AdControllerRewardFlowTest, AConfirmationWithRewardedFormatsOffFallsBack) {
    // With both switches off no count-down may start. These switches are static, so the test sets
    // them back itself at the end.
    AdConstants::showRewardedInterstitialAd = false;
    AdConstants::showRewardedAd = false;
    game.pending.bargain = true;
    ads().ShowRewardedAdWithOrWithoutConfirmatation(false);
    EXPECT_FALSE(Visible("RewardAdsCounter"));
    RunFor(0.3);
    EXPECT_TRUE(Logged("------ NO REWARDED AD AVAILABLE -------"));
    // The pending reward is a bargain, so there is no coin request to end and only the clearing is
    // noted.
    EXPECT_EQ(game.calls, std::vector<std::string>{"clear"});
    AdConstants::showRewardedInterstitialAd = true;
    AdConstants::showRewardedAd = true;
}

// The accept takes one of three ways: the rewarded interstitial's count-down while it may show,
// else the rewarded ad's when only that format is on, else the no-reward outcome.
TEST_F(AdControllerRewardFlowTest, AnAcceptedConfirmationTakesOneOfThreeWays) {
    enum Way { RewardedInterstitial, Rewarded, NoReward };
    struct Case {
        const char* name;
        bool ready, internet, riOn, rOn;
        Way way;
    };
    const Case cases[] = {
        {"everything on", true, true, true, true, RewardedInterstitial},
        {"rewarded interstitials off", true, true, false, true, Rewarded},
        {"both formats off", true, true, false, false, NoReward},
        {"before start-up is done", false, true, true, true, NoReward},
        {"without the internet status", true, false, true, true, NoReward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        // Start-up and internet status are overridden after the boot, which needs both to work
        // normally to get through its first load flow.
        ads().canShowAds = c.ready;
        AdConstants::isInternetAvaialble = c.internet;
        AdConstants::showRewardedInterstitialAd = c.riOn;
        AdConstants::showRewardedAd = c.rOn;
        eng::Log::ClearLines();
        ads().ShowRewardedAdWithOrWithoutConfirmatation(false);
        // Checked before any time passes: the counter appears within the call itself, or not at
        // all.
        EXPECT_EQ(Visible("RewardAdsCounter") != nullptr, c.way != NoReward);
        // Covers both the three-second count-down and the shorter wait of the fallback, so one
        // check serves all three ways.
        RunFor(3.2);
        EXPECT_EQ(Shows(AdFormat::RewardedInterstitial), c.way == RewardedInterstitial ? 1 : 0);
        EXPECT_EQ(Shows(AdFormat::Rewarded), c.way == Rewarded ? 1 : 0);
        EXPECT_EQ(Logged("------ NO REWARDED AD AVAILABLE -------"), c.way == NoReward);
        AdConstants::showRewardedInterstitialAd = true;
        AdConstants::showRewardedAd = true;
        AdConstants::isInternetAvaialble = true;
    }
}

// --- Reward decision and delivery ------------------------------------------------------------

TEST_F(AdControllerRewardFlowTest, AnEarnedShowPaysTheFirstPendingRewardOnceAfterTheDelay) {
    // Coins and bargain are both pending; coins come first in the order of delivery, and the
    // bargain must not be paid by the same show.
    game.pending = {true, false, true};
    ads().ShowRewardedInterstitialAd();
    RunFor(8.6);  // count-down, then the reward earned 5 s into the ad
    ASSERT_TRUE(AdConstants::sawRewarded);
    ASSERT_TRUE(Tap("TestAdClose"));
    ads().DecideForReward();  // another trigger of the same show (the focus check)
    // The delay has not run out at 0.2 s after the close, but has at 0.4 s, so the checks on
    // either side enclose it.
    RunFor(0.2);
    EXPECT_TRUE(game.calls.empty());
    RunFor(0.2);
    EXPECT_EQ(game.calls, std::vector<std::string>{"coins"});
    EXPECT_FALSE(AdConstants::sawRewarded);
    EXPECT_FALSE(AdConstants::isRewardedAdClosed);
    // The recorder still has its coins flag set, so a second decision in these two seconds would
    // add another "coins".
    RunFor(2.0);
    EXPECT_EQ(game.calls, std::vector<std::string>{"coins"}) << "one decision per show";
}

// The ad gives the focus back after its close, so the focus method decides too: still once.
TEST_F(AdControllerRewardFlowTest, EveryRewardMethodPaysAnEarnedShowOnceAndAnEarlyCloseNever) {
    struct Case {
        AdController::RewardsMethod method;
        double watched;
        std::vector<std::string> calls;
    };
    // The reward is earned 5 s into the ad: 5.5 s of watching passes that point and 2.0 s does
    // not, whichever method makes the decision.
    const std::vector<Case> cases = {
        {AdController::RewardsMethod::EachFrame, 5.5, {"coins"}},
        {AdController::RewardsMethod::OnFocusRegained, 5.5, {"coins"}},
        {AdController::RewardsMethod::OnGaveReward, 5.5, {"coins"}},
        {AdController::RewardsMethod::EachFrame, 2.0, {"end coins", "clear"}},
        {AdController::RewardsMethod::OnFocusRegained, 2.0, {"end coins", "clear"}},
        {AdController::RewardsMethod::OnGaveReward, 2.0, {"end coins", "clear"}},
    };
    for (const Case& c : cases) {
        // Packs method and time into one number: a method with the value 1 watched for 5.5 s is
        // traced as 15, since the cast drops the fraction.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + static_cast<int>(c.watched));
        ads().rewardMethod = c.method;
        // No boot separates the cases, so the slots are filled again here and the alternation
        // carries over. A case that follows a rewarded-interstitial show therefore gets the
        // rewarded ad, and the test covers both formats.
        LoadBoth();
        game.calls.clear();
        game.pending = {true, false, false};
        ads().ShowRewardedInterstitialAd();
        RunFor(3.1);
        WatchAndClose(c.watched);
        // Leaving and returning gives the focus method another trigger after the decision is
        // already made; it must add no call.
        world().SendApplicationFocus(false);
        world().SendApplicationFocus(true);
        RunFor(2.0);
        EXPECT_EQ(game.calls, c.calls);
        game.pending = {};
    }
}

TEST_F(AdControllerRewardFlowTest, AShowClosedEarlyEndsTheRewardUnpaid) {
    game.pending.coins = true;
    ads().ShowRewardedInterstitialAd();
    RunFor(3.1);
    WatchAndClose(2.0);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"end coins", "clear"}));
    // A stray trigger with no closed show decides nothing, not even with a reward marked.
    game.pending.coins = true;
    // An earned mark alone is not enough. The decision also needs a show that was closed and not
    // yet decided, and the previous one has been used up.
    AdConstants::sawRewarded = true;
    ads().DecideForReward();
    RunFor(0.5);
    EXPECT_EQ(game.calls.size(), 2u);
}

TEST_F(AdControllerRewardFlowTest, TheDeliveryTakesTheKindsInOrderAndEndsOnlyAPendingCoinRequest) {
    // Three deliveries but two calls expected: negotiation goes before bargain, and the last one,
    // with nothing pending, calls nothing.
    game.pending = {false, true, true};
    AdController::GaveReward();
    game.pending = {false, false, true};
    AdController::GaveReward();
    game.pending = {false, false, false};
    AdController::GaveReward();
    EXPECT_EQ(game.calls, (std::vector<std::string>{"negotiation", "bargain"}));
    game.calls.clear();
    game.pending.bargain = true;
    AdController::CancelRewardedAd();
    EXPECT_EQ(game.calls, std::vector<std::string>{"clear"});
}

TEST_F(AdControllerRewardFlowTest, WithoutAGameSideTheOutcomeChangesNothing) {
    // TearDown unregisters the same receiver again, so a repeated Unregister has to stay harmless.
    RewardReceiver::Unregister(&game);
    game.pending.coins = true;
    AdController::GaveReward();
    AdController::CancelRewardedAd();
    AdController::NoReward();
    EXPECT_TRUE(game.calls.empty());
}

TEST_F(AdControllerRewardFlowTest, DisablingAndEnablingTheControllerKeepsOneHandlerEach) {
    // A disabled controller no longer handles outcomes, so the static call reaches nobody and the
    // bargain stays pending.
    ads().SetEnabled(false);
    game.pending.bargain = true;
    AdController::GaveReward();
    EXPECT_TRUE(game.calls.empty());
    // Switching on twice with an off between them would leave two handlers if disabling did not
    // remove its own, and "bargain" would then be noted twice.
    ads().SetEnabled(true);
    ads().SetEnabled(false);
    ads().SetEnabled(true);
    AdController::GaveReward();
    EXPECT_EQ(game.calls, std::vector<std::string>{"bargain"});
}

// --- No ad to show ----------------------------------------------------------------------------

TEST_F(AdControllerRewardFlowTest, TwoFallbacksWithinTheDelayGiveOneDialog) {
    game.pending.coins = true;
    ads().showNoRewardedAdDialog();
    RunFor(0.2);
    // The second call replaces the running wait. At 0.4 s the first wait would be over, but
    // nothing is logged until 0.5 s, which is 0.3 s after the second call.
    ads().showNoRewardedAdDialog();
    RunFor(0.2);
    EXPECT_FALSE(Logged("------ NO REWARDED AD AVAILABLE -------")) << "the wait started again";
    RunFor(0.1);
    EXPECT_EQ(LinesLike("------ NO REWARDED AD AVAILABLE -------"), 1);
    EXPECT_EQ(LinesLike("Ad Not Available"), 1);
    EXPECT_EQ(VisibleCount("rewardedAdNotAvailable"), 1);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"end coins", "clear"}));
    RunFor(1.0);
    EXPECT_EQ(LinesLike("------ NO REWARDED AD AVAILABLE -------"), 1);
}

TEST_F(AdControllerRewardFlowTest, ADialogStaysWhilePausedAndLeavesAfterTenSecondsOfPlay) {
    world().SetTimeScale(0.0f);
    ads().showNoRewardedAdDialog();  // its wait is real time
    RunFor(0.3);
    eng::GameObject* dialog = Visible("rewardedAdNotAvailable");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetComponent<eng::Label>()->text, "No Ad Available Right Now");
    // Half a minute of real time passes with play stopped, so the ten seconds of display have not
    // begun to run out.
    RunFor(30.0);
    EXPECT_TRUE(Visible("rewardedAdNotAvailable"));
    world().SetTimeScale(1.0f);
    // Play time reaches 9.9 s here and 10.1 s after the next wait, one check on each side of the
    // limit.
    RunFor(9.9);
    EXPECT_TRUE(Visible("rewardedAdNotAvailable"));
    RunFor(0.2);
    EXPECT_FALSE(Visible("rewardedAdNotAvailable"));
    // The dialog on screen was a copy; once it is removed, one object of that name remains,
    // hidden.
    EXPECT_EQ(world().FindAllByName("rewardedAdNotAvailable").size(), 1u) << "the template stays";
}

TEST_F(AdControllerRewardFlowTest, WithoutANetworkTheFallbackSaysSo) {
    outside().network.SetOnline(false);
    ads().showNoRewardedAdDialog();
    RunFor(0.3);
    EXPECT_TRUE(Logged("Internet Not Available"));
    eng::GameObject* dialog = Visible("internetNotAvailable");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetComponent<eng::Label>()->text, "No Internet Available");
    EXPECT_FALSE(Visible("rewardedAdNotAvailable"));
    outside().network.SetOnline(true);
}

TEST_F(AdControllerRewardFlowTest, AShowThatFailsFallsBackAtOnceAndPaysNothing) {
    network().SetShowFails(AdFormat::RewardedInterstitial, true);
    game.pending.bargain = true;
    ads().ShowRewardedInterstitialAd();
    // The count-down leaves only 0.1 s, less than the wait of an ordinary fallback, so the dialog
    // being up already shows that a failed show skips that wait.
    RunFor(3.1);
    EXPECT_TRUE(Logged("(------ SHOWING FAILED REWARDED INTERSTITIAL AD ------"));
    EXPECT_TRUE(Logged("------ NO REWARDED AD AVAILABLE -------"));
    EXPECT_TRUE(Visible("rewardedAdNotAvailable"));
    EXPECT_EQ(game.calls, std::vector<std::string>{"clear"});
    RunFor(1.0);
    EXPECT_EQ(game.calls, std::vector<std::string>{"clear"}) << "no decision follows";
}

/*
 * Checks the life of full-screen ads: initialisation, load, show, payment, reward and close, with
 * the failures possible at each stage. Ads are either created and then loaded, or handed over
 * loaded through a callback, and both kinds pass through the same Subscribe, which writes their
 * events to the journal. Time moves only through the fixture's frames, so the tests can name the
 * exact frame a callback belongs to. Show and a tap on the close button change the screen at once,
 * while their callbacks wait for the next frame. A second fixture at the end adds the focus
 * changes the game sees.
 */
#include <gtest/gtest.h>

#include "AdNetworkFixture.h"

using namespace eng::adnet;
using Strings = std::vector<std::string>;

namespace {

class AdNetworkFullScreenTest : public AdNetworkFixture {
protected:
    // One version serves all ad types: the requires checks are settled at compile time, so a type
    // without an event simply skips that block. The opened, failed, closed and paid events have no
    // such check and must exist on every type passed in.
    template <class Ad>
    void Subscribe(Ad& ad) {
        if constexpr (requires { ad.OnAdLoaded; }) {
            ad.OnAdLoaded.Add(Note("loaded"));
            ad.OnAdFailedToLoad.Add([this](const AdError& e) {
                Record("failed to load " + std::to_string(e.code) + " " + e.message);
            });
        }
        if constexpr (requires { ad.OnUserEarnedReward; }) {
            ad.OnUserEarnedReward.Add([this](const Reward& r) {
                // The cast drops any fraction, so an amount of 1 reads as "1" in the journal.
                Record("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
            });
        }
        ad.OnAdFullScreenContentOpened.Add(Note("opened"));
        ad.OnAdFullScreenContentFailed.Add([this](const AdError& e) {
            Record("failed to show " + std::to_string(e.code) + " " + e.message);
        });
        ad.OnAdFullScreenContentClosed.Add(Note("closed"));
        ad.OnAdPaid.Add([this](const AdValue& v) {
            Record("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + " " +
                   PrecisionName(v.precision));
        });
    }
};

TEST_F(AdNetworkFullScreenTest, InitialisationAnswersAfterAFifthOfASecondFromTheWorker) {
    std::map<std::string, AdapterStatus> adapters;
    // The handler writes to locals of the test from the worker thread. The test reads them right
    // after stepping, so it relies on the callback having finished by the time the step returns.
    network.Initialize([&](const InitializationStatus& s) {
        adapters = s.adapterStatusMap;
        Record("initialised");
    });
    // 0.18 s rounds to 11 frames and the next 0.02 s to one more: the answer must come on frame
    // 12, which is 0.2 s.
    Run(0.18);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(network.initialized());
    Run(0.02);
    ASSERT_EQ(Journal(), Strings{"initialised"});
    // This flag starts out true, so it says something only because the journal is known to hold an
    // entry.
    EXPECT_TRUE(offMainThread);
    EXPECT_NEAR(times[0], 0.2, 1e-6);
    // Looked up with count first, because the index operator below would add a missing entry with
    // default values.
    ASSERT_EQ(adapters.count("SimulatedAdapter"), 1u);
    EXPECT_EQ(adapters["SimulatedAdapter"].initializationState, AdapterStatus::State::Ready);
    EXPECT_TRUE(network.initialized());
}

TEST_F(AdNetworkFullScreenTest, EveryInitialisationIsAnsweredAndALaterOneAtOnce) {
    network.Initialize([this](const InitializationStatus&) { Record("first"); });
    Run(0.1);
    network.Initialize([this](const InitializationStatus&) { Record("second"); });
    // The first call was made at 0 s and is due at 0.2 s, the second at 0.1 s and due at 0.3 s.
    // Each has its own wait, so only the first is answered by now.
    Run(0.1);
    EXPECT_EQ(Journal(), Strings{"first"});
    Run(0.1);
    EXPECT_EQ(Journal(), (Strings{"first", "second"}));
    network.Initialize([this](const InitializationStatus&) { Record("third"); });
    // Once the network is initialised there is no wait left: a single frame brings the answer.
    Frame();
    EXPECT_EQ(Journal().back(), "third");
    EXPECT_EQ(network.InitializeCalls(), 3);
}

TEST_F(AdNetworkFullScreenTest, RequestConfigurationIsRecorded) {
    RequestConfiguration c;
    c.testDeviceIds = {"SIMULATOR", ""};
    c.tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    network.SetRequestConfiguration(c);
    EXPECT_EQ(network.GetRequestConfiguration().testDeviceIds, (Strings{"SIMULATOR", ""}));
}

TEST_F(AdNetworkFullScreenTest, InterstitialLoadsBeforeInitialisationShowsAndCloses) {
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    Subscribe(*ad);
    // Requested before Initialize on purpose: a load does not wait for initialisation and keeps
    // its own 1 s, while the initialised callback overtakes it at 0.2 s.
    ad->LoadAd(AdRequest::Builder().Build());
    network.Initialize([this](const InitializationStatus&) { Record("initialised"); });
    Run(0.98);
    EXPECT_EQ(Journal(), Strings{"initialised"});
    EXPECT_FALSE(ad->CanShowAd());
    Run(0.02);
    EXPECT_EQ(Journal(), (Strings{"initialised", "loaded"}));
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(ad->GetResponseInfo().mediationAdapterClassName, "SimulatedAdapter");
    EXPECT_EQ(network.RequestCount(AdFormat::Interstitial), 1);

    Clear();
    ad->Show();
    // On screen at once; its callbacks come with the next frame.
    ASSERT_NE(Shown("TestAd"), nullptr);
    EXPECT_NE(Shown("TestAdClose"), nullptr);
    // An interstitial pays no reward, so it has no countdown.
    EXPECT_EQ(Shown("TestAdTimer"), nullptr);
    EXPECT_TRUE(Journal().empty());
    Frame();
    EXPECT_EQ(Journal(), (Strings{"opened", "paid 1234 USD Precise"}));
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_EQ(network.ShowCount(AdFormat::Interstitial), 1);

    Run(3.0);
    ASSERT_TRUE(Tap("TestAdClose"));
    // The view goes with the tap itself; the closed callback needs the frame that follows.
    EXPECT_EQ(Shown("TestAd"), nullptr);
    Frame();
    EXPECT_EQ(Journal(), (Strings{"opened", "paid 1234 USD Precise", "closed"}));
    EXPECT_TRUE(offMainThread);

    // A shown ad is used up.
    Clear();
    ad->Show();
    Frame();
    // Code 5 marks an ad already used up, as opposed to 6 for one that was not loaded and 4 for a
    // show that failed otherwise.
    EXPECT_EQ(Journal(), Strings{"failed to show 5 The ad has already been shown."});
}

TEST_F(AdNetworkFullScreenTest, StaticAndInterstitialUnitsAreCountedApart) {
    auto a = network.CreateInterstitialAd("sim-static");
    auto b = network.CreateInterstitialAd("sim-interstitial");
    a->LoadAd({});
    // Each call counts as a request, even though the second load replaces the first on the same
    // ad.
    a->LoadAd({});
    b->LoadAd({});
    EXPECT_EQ(network.RequestCount(AdFormat::Static), 2);
    EXPECT_EQ(network.RequestCount(AdFormat::Interstitial), 1);
    Run(1.0);
    a->Show();
    Frame();
    EXPECT_EQ(network.ShowCount(AdFormat::Static), 1);
    EXPECT_EQ(network.ShowCount(AdFormat::Interstitial), 0);
}

TEST_F(AdNetworkFullScreenTest, NoFillLatencyShowFailureAndPaidValueFollowTheirFormat) {
    // Each setting touches one format only, so the three ads below behave differently side by
    // side, and all are set before the loads begin.
    network.SetFill(AdFormat::Static, false);
    network.SetLatency(AdFormat::Interstitial, 2.5);
    network.SetShowFails(AdFormat::Rewarded, true);
    network.SetPaid(AdFormat::Interstitial, {5000, "EUR", PrecisionType::Estimated});

    auto noFill = network.CreateInterstitialAd("sim-static");
    auto slow = network.CreateInterstitialAd("sim-interstitial");
    auto failing = network.CreateRewardedAd("sim-rewarded");
    noFill->OnAdFailedToLoad.Add([this](const AdError& e) {
        Record("static failed " + std::to_string(e.code) + " " + e.message);
    });
    slow->OnAdLoaded.Add(Note("interstitial loaded"));
    slow->OnAdPaid.Add([this](const AdValue& v) {
        Record("paid " + std::to_string(v.valueMicros) + v.currencyCode +
               PrecisionName(v.precision));
    });
    failing->OnAdLoaded.Add(Note("rewarded loaded"));
    failing->OnAdFullScreenContentFailed.Add(
        [this](const AdError& e) { Record("rewarded failed to show " + std::to_string(e.code)); });
    noFill->LoadAd({});
    slow->LoadAd({});
    failing->LoadAd({});
    // After 1 s the two formats with the default latency have answered; the interstitial needs 2.5
    // s and is still loading.
    Run(1.0);
    EXPECT_EQ(Journal(), (Strings{"static failed 3 No fill.", "rewarded loaded"}));
    EXPECT_FALSE(noFill->CanShowAd());
    // 1.0 + 1.5 = 2.5 s, the very frame the slow load is due.
    Run(1.5);
    EXPECT_EQ(Journal().back(), "interstitial loaded");

    Clear();
    failing->Show();
    EXPECT_EQ(Shown("TestAd"), nullptr);
    Frame();
    EXPECT_EQ(Journal(), Strings{"rewarded failed to show 4"});
    // A failed show is not counted, and nothing was put on screen.
    EXPECT_EQ(network.ShowCount(AdFormat::Rewarded), 0);
    // A failed show leaves the ad loaded: a later show tries again.
    EXPECT_TRUE(failing->CanShowAd());

    Clear();
    slow->Show();
    Frame();
    EXPECT_EQ(Journal(), Strings{"paid 5000EUREstimated"});
}

TEST_F(AdNetworkFullScreenTest, ShowBeforeLoadAndASecondAdOnScreenFail) {
    auto first = network.CreateInterstitialAd("sim-interstitial");
    auto second = network.CreateInterstitialAd("sim-static");
    // Only the second ad writes to the journal, so its entries are about that ad alone.
    Subscribe(*second);
    second->Show();
    Frame();
    EXPECT_EQ(Journal(), Strings{"failed to show 6 The ad is not ready to be shown."});
    first->LoadAd({});
    second->LoadAd({});
    Run(1.0);
    Clear();
    first->Show();
    // The first ad is on screen from its Show call, before any frame has passed, so this one
    // already finds the screen taken.
    second->Show();
    Frame();
    EXPECT_EQ(Journal(), Strings{"failed to show 4 Another ad is showing."});
    EXPECT_EQ(world.FindAllByName("TestAd").size(), 1u);
}

TEST_F(AdNetworkFullScreenTest, RewardedPaysAfterFiveSecondsOfWatchingWithACountDown) {
    auto ad = network.CreateRewardedAd("sim-rewarded");
    Subscribe(*ad);
    ad->LoadAd({});
    Run(1.0);
    Clear();
    ad->Show();
    ASSERT_NE(Shown("TestAdTimer"), nullptr);
    EXPECT_EQ(Timer(), "Reward in 5 s");
    Run(1.5);
    // 5 - 1.5 leaves 3.5 s, and the countdown rounds up to whole seconds.
    EXPECT_EQ(Timer(), "Reward in 4 s");
    // 90 frames have passed since Show and these are 209 more, 299 in all; the reward is due on
    // frame 300, which is 5 s.
    Run(3.48);
    EXPECT_EQ(Journal(), (Strings{"opened", "paid 1234 USD Precise"}));
    Run(0.02);
    EXPECT_EQ(Journal().back(), "reward coins 1");
    // Shown at 1 s and watched for 5 s, so the reward falls at 6 s on the clock.
    EXPECT_NEAR(times.back(), 6.0, 1e-6);
    EXPECT_EQ(Timer(), "Reward earned");
    ASSERT_TRUE(Tap("TestAdClose"));
    Frame();
    EXPECT_EQ(Journal().back(), "closed");
}

TEST_F(AdNetworkFullScreenTest, RewardedClosedEarlyPaysNothing) {
    auto ad = network.CreateRewardedAd("sim-rewarded");
    Subscribe(*ad);
    ad->LoadAd({});
    Run(1.0);
    ad->Show();
    Run(4.0);
    ASSERT_TRUE(Tap("TestAdClose"));
    // Together with the 4 s before the tap this passes the 5 s mark, so a countdown that kept
    // running after the close would show up as a reward.
    Run(3.0);
    EXPECT_EQ(Journal(), (Strings{"loaded", "opened", "paid 1234 USD Precise", "closed"}));
}

TEST_F(AdNetworkFullScreenTest, RewardedInterstitialIsHandedOverLoadedAndPaysItsShowHandler) {
    // Declared outside the callback to keep the ad: ownership comes with the callback's argument,
    // and letting the handle go destroys the ad.
    std::unique_ptr<RewardedInterstitialAd> ad;
    network.LoadRewardedInterstitialAd(
        "sim-rewarded-interstitial", {},
        [&](std::unique_ptr<RewardedInterstitialAd> loaded, std::optional<AdError> error) {
            Record(error ? "error" : "handed over");
            ad = std::move(loaded);
        });
    EXPECT_EQ(network.RequestCount(AdFormat::RewardedInterstitial), 1);
    Run(1.0);
    ASSERT_EQ(Journal(), Strings{"handed over"});
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    EXPECT_EQ(ad->GetResponseInfo().mediationAdapterClassName, "SimulatedAdapter");
    // Possible only now, as there was no object to subscribe to before the handover. The journal
    // therefore holds no loaded entry.
    Subscribe(*ad);
    // The reward goes to the handler given to Show, not to an event on the ad.
    ad->Show([this](const Reward& r) { Record("reward " + r.type); });
    Run(5.0);
    EXPECT_EQ(Journal().back(), "reward coins");
    ASSERT_TRUE(Tap("TestAdClose"));
    Frame();
    EXPECT_EQ(Journal(), (Strings{"handed over", "opened", "paid 1234 USD Precise", "reward coins",
                                  "closed"}));
    EXPECT_EQ(network.ShowCount(AdFormat::RewardedInterstitial), 1);
}

TEST_F(AdNetworkFullScreenTest, LoadsThatHandOverReportNoFillWithoutAnObject) {
    network.SetFill(AdFormat::AppOpen, false);
    network.SetFill(AdFormat::RewardedInterstitial, false);
    int calls = 0;
    network.LoadAppOpenAd("sim-app-open", ScreenOrientation::Landscape, {},
                          [&](std::unique_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                              ++calls;
                              EXPECT_FALSE(ad);
                              // Leaves only this lambda when it fails, which keeps the next line
                              // from reading an empty optional.
                              ASSERT_TRUE(error);
                              EXPECT_EQ(error->code, AdError::kNoFill);
                          });
    network.LoadRewardedInterstitialAd(
        "sim-rewarded-interstitial", {},
        [&](std::unique_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
            ++calls;
            EXPECT_FALSE(ad);
            EXPECT_TRUE(error);
        });
    Run(1.0);
    // Proves that both callbacks ran; without it the checks inside them could be skipped
    // unnoticed.
    EXPECT_EQ(calls, 2);
}

TEST_F(AdNetworkFullScreenTest, AppOpenLoadsShowsAndCloses) {
    std::unique_ptr<AppOpenAd> ad;
    network.LoadAppOpenAd(
        "sim-app-open", ScreenOrientation::Landscape, {},
        [&](std::unique_ptr<AppOpenAd> loaded, std::optional<AdError>) { ad = std::move(loaded); });
    Run(1.0);
    ASSERT_TRUE(ad);
    Subscribe(*ad);
    ad->Show();
    Frame();
    // Like an interstitial, an app open ad shows no countdown, and its journal below holds no
    // reward.
    EXPECT_EQ(Shown("TestAdTimer"), nullptr);
    ASSERT_TRUE(Tap("TestAdClose"));
    Frame();
    EXPECT_EQ(Journal(), (Strings{"opened", "paid 1234 USD Precise", "closed"}));
    EXPECT_EQ(network.RequestCount(AdFormat::AppOpen), 1);
    EXPECT_EQ(network.ShowCount(AdFormat::AppOpen), 1);
}

TEST_F(AdNetworkFullScreenTest, ShownAdSurvivesASceneLoad) {
    // The scene has no objects, so an ad found after the load must have been carried over from
    // before it.
    world.resources().PutScene("Other", {{"objects", nlohmann::json::array()}});
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    ad->LoadAd({});
    Run(1.0);
    ad->Show();
    world.LoadScene("Other");
    Run(0.5);
    EXPECT_EQ(world.activeScene(), "Other");
    EXPECT_NE(Shown("TestAd"), nullptr);
    EXPECT_TRUE(Tap("TestAdClose"));
}

TEST_F(AdNetworkFullScreenTest, DestroyedAdsRaiseNothingAndLeaveTheScreen) {
    auto loading = network.CreateInterstitialAd("sim-interstitial");
    Subscribe(*loading);
    loading->LoadAd({});
    // Destroyed while its load is in flight: the single loaded entry below belongs to the rewarded
    // ad.
    loading->Destroy();
    auto shown = network.CreateRewardedAd("sim-rewarded");
    Subscribe(*shown);
    shown->LoadAd({});
    Run(1.0);
    EXPECT_EQ(Journal(), Strings{"loaded"});
    shown->Show();
    Frame();
    Clear();
    shown.reset();  // letting the handle go destroys the ad
    EXPECT_EQ(Shown("TestAd"), nullptr);
    // Longer than the 5 s a reward takes, so a countdown that outlived its ad would be noticed.
    Run(6.0);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(AdNetworkFullScreenTest, ANewLoadReplacesTheOneInFlight) {
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    Subscribe(*ad);
    ad->LoadAd({});
    Run(0.5);
    ad->LoadAd({});
    // 1 s after the first request, when it would have been answered. The second load started the
    // wait again at 0.5 s, so its answer is due at 1.5 s.
    Run(0.5);
    EXPECT_TRUE(Journal().empty());
    Run(0.5);
    EXPECT_EQ(Journal(), Strings{"loaded"});
    EXPECT_EQ(network.RequestCount(AdFormat::Interstitial), 2);
}

TEST_F(AdNetworkFullScreenTest, UnknownUnitsAndUnitsOfAnotherFormatAreInvalidRequests) {
    auto unknown = network.CreateInterstitialAd("no-such-unit");
    auto wrong = network.CreateRewardedAd("sim-static");
    Subscribe(*unknown);
    Subscribe(*wrong);
    unknown->LoadAd({});
    wrong->LoadAd({});
    // One frame is enough: an invalid request is turned down without the usual 1 s load time.
    Frame();
    EXPECT_EQ(Journal(),
              (Strings{"failed to load 1 Invalid request: the network has no ad unit "
                       "\"no-such-unit\".",
                       "failed to load 1 Invalid request: ad unit \"sim-static\" serves static "
                       "ads, not rewarded ads."}));
}

TEST_F(AdNetworkFullScreenTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    // Added first, so the throw happens before the second handler's turn. Callbacks run on the
    // worker thread, where an exception that nobody catches would end the whole process.
    ad->OnAdLoaded.Add([] { throw std::runtime_error("handler broke"); });
    ad->OnAdLoaded.Add(Note("second handler"));
    ad->LoadAd({});
    Run(1.0);
    EXPECT_EQ(Journal(), Strings{"second handler"});
    EXPECT_TRUE(eng::Log::Contains("handler broke"));
}

}  // namespace

namespace {

// Notes the focus changes the game receives.
class FocusProbe : public eng::Component {
public:
    std::function<void(bool)> onFocus;
    // Calls the function without checking that it is set, and an empty one would throw. Whoever
    // adds the probe must assign it before the next focus change.
    void OnApplicationFocus(bool hasFocus) override { onFocus(hasFocus); }
};

class AdNetworkFocusTest : public AdNetworkFixture {
protected:
    // Puts the probe into the world and sets its function in the same statement, so no frame can
    // run between the two. Focus changes then share the journal with the ad callbacks, and their
    // order can be compared.
    void Probe() {
        world.CreateObject("Probe")->AddComponent<FocusProbe>()->onFocus = [this](bool f) {
            Record(f ? "focus regained" : "focus lost");
        };
    }
};

TEST_F(AdNetworkFocusTest, AFullScreenAdTakesTheFocusAndGivesItBackAfterItsClosedCallback) {
    Probe();
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    ad->OnAdFullScreenContentOpened.Add(Note("opened"));
    ad->OnAdFullScreenContentClosed.Add(Note("closed"));
    ad->LoadAd({});
    Run(1.0);
    ad->Show();
    Frame();
    // Both entries come within a single frame, with the loss of focus ahead of the opened
    // callback.
    EXPECT_EQ(Journal(), (Strings{"focus lost", "opened"}));
    Run(1.0);
    ASSERT_TRUE(Tap("TestAdClose"));
    Frame();
    EXPECT_EQ(Journal().back(), "closed");
    // The focus returns one frame after the closed callback, so a game handling the close still
    // runs without it.
    Frame();
    EXPECT_EQ(Journal(), (Strings{"focus lost", "opened", "closed", "focus regained"}));
}

TEST_F(AdNetworkFocusTest, ADestroyedAdGivesTheFocusBackAndTheSettingCanTurnFocusOff) {
    Probe();
    auto ad = network.CreateRewardedAd("sim-rewarded");
    ad->LoadAd({});
    Run(1.0);
    ad->Show();
    Frame();
    ad->Destroy();
    Frame();
    // No ad handlers are subscribed here, so the journal holds the probe's entries alone.
    EXPECT_EQ(Journal(), (Strings{"focus lost", "focus regained"}));

    // Takes the fixture's network off the world, so that only the second one, with its own
    // settings, acts on it.
    network.Detach();
    AdNetworkSettings settings = AdNetworkSettings::Defaults();
    settings.fullScreenTakesFocus = false;
    SimulatedAdNetwork calm(settings);
    calm.Attach(world);
    Clear();
    auto other = calm.CreateInterstitialAd("sim-interstitial");
    other->LoadAd({});
    Run(1.0);
    other->Show();
    Frame();
    ASSERT_TRUE(Tap("TestAdClose"));
    // Six frames, more than the one or two a focus change needed above, so an unwanted one would
    // have arrived.
    Run(0.1);
    EXPECT_TRUE(Journal().empty());
}

}  // namespace

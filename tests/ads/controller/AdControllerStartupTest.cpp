/*
 * Checks the controller's start-up from launch to the first loaded ads, and the ways it can be cut
 * short. Tests arrange the outside world first (internet, device memory, profile, remote
 * settings), launch, and then stop the simulated clock just before and just after a step is due.
 * The steps depend on one another: the internet probe leads to the remote settings, these to the
 * device profile and the network's initialisation, and that to the first load flow. What a branch
 * did is read from log lines, request counts and the static AdConstants flags.
 */
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AdControllerFixture.h"
#include "ads/util/AdConstants.h"
#include "platform/core/GameObject.h"

using eng::adnet::AdFormat;

namespace {

// A device profile whose one Android "Any" entry marks a device with at most `memoryMB`
// as `reaction` says (lowEndDevice, limitAds); the graphics and battery checks never fire.
std::string ProfileMarking(int memoryMB, bool lowEnd, bool limit) {
    // Used for low memory alone; the graphics and battery entries get the neutral reaction below
    // and a threshold of 0.
    const nlohmann::json reaction = {{"lowEndDevice", lowEnd}, {"limitAds", limit}};
    const nlohmann::json never = {{"lowEndDevice", false}, {"limitAds", false}};
    // The extra braces around the "os" entry make androidSettings an array with one object. The
    // format sets at the end name what stays on, so a format left out, such as the interstitial,
    // is switched off.
    return nlohmann::json{{"platform", "Android"},
                          {"androidSettings",
                           {{{"os", "Any"},
                             {"deviceHardware",
                              {{"threshold_SystemMemory", memoryMB},
                               {"onLowMemorySettings", reaction},
                               {"threshold_GraphicsMemory", 0},
                               {"onlowGraphicsMemorySettings", never},
                               {"onLowBatterySettings", never}}},
                             {"threshold_BatteryLevel", 0}}}},
                          {"lowEndDeviceSettings", {{"banner", true}}},
                          {"limitadsettings", {{"banner", true}, {"RewardedAd", true}}},
                          {"lowMemorySettings", {{"banner", true}}}}
        .dump();
}

// Adds nothing to the fixture and does not launch, so a test can still change fields and the
// outside world before the boot reads them.
class AdControllerStartupTest : public AdControllerFixture {};

}  // namespace

// The whole chain on the headless defaults: the probe answers 2 s in (the site answers at
// once, then the probe's 2 s wait), the remote server 0.5 s later, the network's
// initialisation 0.2 s after that; then the first load flow asks for the interstitial 2 s
// later and the static ad 2 s after it.
TEST_F(AdControllerStartupTest, TheStartUpChainRunsInOrderAndOnTime) {
    Launch();
    ASSERT_NE(AdController::instance, nullptr);
    EXPECT_TRUE(ads().gameObject().parent() == nullptr);
    // The due times add up to 2.0 s for the probe, 2.5 s for the remote answer, 2.7 s for the
    // network, 4.7 s for the interstitial and 6.7 s for the static ad. Each is bracketed by a
    // check shortly before and one shortly after.
    RunUntil(1.9);
    EXPECT_FALSE(Logged("------Internet Available------"));
    RunUntil(2.1);
    EXPECT_TRUE(Logged("------Internet Available------"));
    EXPECT_TRUE(AdConstants::shouldShowRateMenu);
    EXPECT_FALSE(Logged("Fetch completed successfully!"));
    RunUntil(2.65);
    EXPECT_TRUE(Logged("Fetch completed successfully!"));
    EXPECT_TRUE(Logged("Firebase Online Json Activated"));
    EXPECT_FALSE(network().initialized());
    RunUntil(2.85);
    EXPECT_TRUE(network().initialized());
    EXPECT_TRUE(Logged("------ Adapter: SimulatedAdapter is initialized. ------"));
    EXPECT_TRUE(Logged("------ ADS INITIALIZING COMPLETED SUCCESSFULLY -------"));
    EXPECT_EQ(network().GetRequestConfiguration().testDeviceIds,
              (std::vector<std::string>{"SIMULATOR", ""}));
    // An initialised network is not enough; showing is allowed when the flow makes its first
    // request.
    EXPECT_FALSE(ads().canShowAds);

    RunUntil(4.6);
    EXPECT_EQ(Requests(AdFormat::Interstitial), 0);
    RunUntil(4.95);
    EXPECT_EQ(Requests(AdFormat::Interstitial), 1);
    EXPECT_TRUE(ads().canShowAds);
    // The flow counts as done with the interstitial request, 2 s before the static ad is asked
    // for, so code waiting on this flag must not expect a static ad yet.
    EXPECT_TRUE(ads().isFirstAdsFlowdone);
    EXPECT_EQ(Requests(AdFormat::Static), 0);
    RunUntil(6.6);
    EXPECT_EQ(Requests(AdFormat::Static), 0);
    RunUntil(6.95);
    EXPECT_EQ(Requests(AdFormat::Static), 1);
    RunUntil(8.0);
    EXPECT_TRUE(ads().isInterstitialLoaded);
    EXPECT_TRUE(ads().isStaticAdLoaded);
    EXPECT_TRUE(ads().IsInterstitialAdAvailable());
    EXPECT_TRUE(ads().IsStaticAdAvailable());
    // A dash stands for an empty queue.
    EXPECT_EQ(ads().QueueText(), "-");
    EXPECT_EQ(
        ads().remoteConfigReports(),
        (std::vector<std::string>{"FETCH_COMPLETED", "ONLINE_JSON", "FETCH_COMPLETED_UNZIPPED"}));
    EXPECT_EQ(world().activeScene(), "Splash") << "the controller stays across the scene load";
    EXPECT_EQ(Requests(AdFormat::Rewarded), 0) << "rewarded ads load on demand";
}

// The second controller arrives with a new scene after the boot. It must remove itself without
// touching the static instance, the first one's flags or the network, which is why the initialise
// count has to stay at 1.
TEST_F(AdControllerStartupTest, ADuplicateControllerRemovesItselfAndTheFirstKeepsItsState) {
    Launch();
    RunUntil(8.0);
    AdController* first = AdController::instance;
    ASSERT_TRUE(first->canShowAds);
    // Builds a scene in memory whose single object carries another AdController.
    world().resources().PutScene(
        "Again", nlohmann::json{{"objects",
                                 {{{"name", "SecondController"},
                                   {"components", {{{"type", "AdController"}}}}}}}});
    world().LoadScene("Again");
    RunFor(0.5);
    EXPECT_EQ(AdController::instance, first);
    EXPECT_TRUE(first->canShowAds);
    EXPECT_TRUE(first->isFirstAdsFlowdone);
    EXPECT_EQ(world().FindAllByName("SecondController").size(), 0u);
    EXPECT_EQ(world().FindObjectsOfType<AdController>(true).size(), 1u);
    EXPECT_EQ(network().InitializeCalls(), 1) << "the copy took no part in start-up";
}

TEST_F(AdControllerStartupTest, WithoutInternetTheFlowIsDoneAtOnceAndTheNetworkNeverStarts) {
    // The site fails while the operating system still reports a network, so it is the probe that
    // finds the internet missing.
    outside().internet.fallback.behaviour = eng::HttpScript::Behaviour::Fail;
    Launch();
    RunUntil(2.1);
    EXPECT_TRUE(Logged("------No Internet Available------"));
    EXPECT_FALSE(AdConstants::shouldShowRateMenu);
    RunUntil(2.65);
    EXPECT_TRUE(Logged("------ ADS INITIALIZING FAILED -------"));
    // The failure path raises both flags itself, so whoever waits for the flow is not held up
    // although no ad was requested.
    EXPECT_TRUE(ads().isFirstAdsFlowdone);
    EXPECT_TRUE(ads().canShowAds);
    // Well past 4.7 s and 6.7 s, when the two loads would have been due.
    RunUntil(12.0);
    EXPECT_EQ(network().InitializeCalls(), 0);
    EXPECT_EQ(Requests(AdFormat::Interstitial), 0) << "refused by their gates";
    EXPECT_EQ(Requests(AdFormat::Static), 0);
}

// Here the system itself reports no network, and start-up ends in the same failure as when the
// site does not answer.
TEST_F(AdControllerStartupTest, WithTheOperatingSystemOfflineTheInternetStatusIsFalse) {
    outside().network.SetOnline(false);
    Launch();
    RunUntil(12.0);
    EXPECT_TRUE(Logged("------ ADS INITIALIZING FAILED -------"));
    EXPECT_EQ(network().InitializeCalls(), 0);
}

// The network does start on such a device, but the load flow does not, so both flow flags stay
// false. This differs from the case without internet, where they are raised.
TEST_F(AdControllerStartupTest, ALowEndOrLimitedDevicePreloadsNothingAndCannotShowAds) {
    struct Case {
        bool lowEnd, limit;
    };
    for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "lowEnd " << c.lowEnd << ", limit " << c.limit);
        // The headless device has 4096 MB, which is below the 8192 MB threshold, so the profile's
        // reaction applies. The field is set before Launch so the boot reads it.
        SetField("jsonDefaultValue", ProfileMarking(8192, c.lowEnd, c.limit));
        Launch();
        RunUntil(12.0);
        EXPECT_TRUE(network().initialized());
        // The flags are static and the cases follow one another: the second expects lowEnd false
        // right after the first set it, so a boot has to write both values and not just raise
        // them.
        EXPECT_EQ(AdConstants::isLowEndDevice, c.lowEnd);
        EXPECT_EQ(AdConstants::limitAds, c.limit);
        EXPECT_EQ(Requests(AdFormat::Interstitial), 0);
        EXPECT_EQ(Requests(AdFormat::Static), 0);
        EXPECT_FALSE(ads().canShowAds);
        EXPECT_FALSE(ads().isFirstAdsFlowdone);
        EXPECT_FALSE(AdConstants::showInterstitialAd) << "a flag set without the interstitial";
    }
}

// The logo scene's own profile leaves the headless device (4096 MB, 1024 MB graphics, 80 %)
// alone, and marks a phone at its thresholds.
TEST_F(AdControllerStartupTest, TheLogoSceneProfileMarksOnlyAWeakPhone) {
    Launch();
    RunUntil(12.0);
    EXPECT_FALSE(AdConstants::isLowEndDevice);
    EXPECT_EQ(Requests(AdFormat::Interstitial), 1);

    (*outside().device).SetSystemMemoryMB(1024);
    // A second launch starts over with its own clock and counts: the request count is 0 at the end
    // although the first boot had made one request.
    Launch();
    RunUntil(12.0);
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    // The low-end set of this profile keeps the banner on and turns the static ad off.
    EXPECT_TRUE(AdConstants::showBannerAd);
    EXPECT_FALSE(AdConstants::showStaticAd);
    EXPECT_EQ(Requests(AdFormat::Interstitial), 0);
}

TEST_F(AdControllerStartupTest, AMalformedDeviceProfileStopsThatInitialisationAndTheGamePlaysOn) {
    // The text parses as JSON, so it is the content that is rejected: another platform and none of
    // the settings.
    SetField("jsonDefaultValue", "{\"platform\": \"Windows\"}");
    Launch();
    RunUntil(12.0);
    EXPECT_EQ(network().InitializeCalls(), 0);
    EXPECT_FALSE(ads().canShowAds);
    EXPECT_TRUE(Logged("the device profile of the controller"));
    // The failure is logged and stays within the ad start-up; the game still reaches its next
    // scene.
    EXPECT_EQ(world().activeScene(), "Splash");
}

// The 0.5 s remote step drops out, so the network is due at 2.0 + 0.2 = 2.2 s instead of 2.7 s.
// The check at 2.35 s would fail if the fetch were still waited for.
TEST_F(AdControllerStartupTest, WithoutRemoteConfigurationTheNetworkStartsRightAfterTheProbe) {
    SetField("useRemoteConfig", "false");
    Launch();
    RunUntil(2.1);
    EXPECT_FALSE(Logged("Fetch completed"));
    RunUntil(2.35);
    EXPECT_TRUE(network().initialized());
    EXPECT_TRUE(ads().remoteConfigReports().empty());
}

TEST_F(AdControllerStartupTest, TheDelayedDeviceReportComesTenSecondsAfterTheLoadFlowStarts) {
    Launch();
    RunUntil(2.85);
    ASSERT_TRUE(network().initialized());
    // The network came up at about 2.7 s, so the report is due near 12.7 s. The checks fall at
    // 2.85 + 9.8 = 12.65 s and 2.85 + 10.2 = 13.05 s, one on either side.
    const double loadsStarted = Now();
    RunUntil(loadsStarted + 9.8);
    EXPECT_EQ(ads().deviceReportCount(), 0);
    RunUntil(loadsStarted + 10.2);
    EXPECT_EQ(ads().deviceReportCount(), 1);
    // Two more periods without a second report show that it does not repeat.
    RunFor(20.0);
    EXPECT_EQ(ads().deviceReportCount(), 1);
}

TEST_F(AdControllerStartupTest, ALowMemoryWarningIsHandledOncePerInitialisation) {
    Launch();
    // The network is up at about 2.7 s, so the warning comes after the initialisation that it is
    // counted against.
    RunUntil(3.0);
    (*outside().device).RaiseLowMemory();
    EXPECT_EQ(ads().deviceSettingMode, AdController::DeviceSetting::TrimMemory);
    EXPECT_TRUE(Logged("---------Device is on Low Memory Settings---------"));
    EXPECT_TRUE(AdConstants::showBannerAd);
    EXPECT_FALSE(AdConstants::showInterstitialAd) << "the profile's low-memory set: banner only";
    // Cleared so that a line from the first warning cannot be taken for a reaction to the second.
    eng::Log::ClearLines();
    (*outside().device).RaiseLowMemory();
    EXPECT_FALSE(Logged("Low Memory Settings")) << "ignored until the next initialisation";

    ads().LowDeviceCheck();  // fetches again, which initialises again
    // Leaves room for the 0.5 s remote answer and the initialisation that follows it, which makes
    // the controller take warnings again.
    RunFor(1.0);
    (*outside().device).RaiseLowMemory();
    EXPECT_TRUE(Logged("---------Device is on Low Memory Settings---------"));
}

TEST_F(AdControllerStartupTest, LimitDeviceSetsOnlyTheMarkAndAnOutOfRangeLoadDoesNothing) {
    Launch();
    RunUntil(8.0);
    // Changes the mark without applying the profile's limit set, so the static format stays on.
    ads().LimitDevice();
    EXPECT_TRUE(AdConstants::limitAds);
    EXPECT_TRUE(AdConstants::showStaticAd);
    ads().unLimitDevice();
    EXPECT_FALSE(AdConstants::limitAds);

    // One sum over both formats catches a stray load of either, and the queue check below catches
    // one that was merely put off.
    const int before = Requests(AdFormat::Static) + Requests(AdFormat::Interstitial);
    ads().LoadAd(static_cast<AdController::AdType>(7));
    EXPECT_EQ(Requests(AdFormat::Static) + Requests(AdFormat::Interstitial), before);
    EXPECT_EQ(ads().QueueText(), "-");
}

// Without a usable "RemoteDeviceSettings" resource the profile is skipped (logged): every
// format stays on and start-up goes on.
TEST_F(AdControllerStartupTest, ABrokenDeviceSettingsResourceSkipsTheProfile) {
    // Does by hand what the other tests leave to Launch, because the resource has to be replaced
    // after the session is created and before it boots.
    session = std::make_unique<GameSession>(store, *kit);
    // A number where a list of objects belongs, so the resource exists but cannot be used.
    world().resources().PutResource("RemoteDeviceSettings", nlohmann::json{{"objects", 3}});
    outside().device->SetSystemMemoryMB(512);  // the logo profile would mark this low-end
    session->Boot();
    RunUntil(8.0);
    EXPECT_FALSE(AdConstants::isLowEndDevice);
    EXPECT_TRUE(Logged("No \"RemoteDeviceSettings\" resource"));
    EXPECT_EQ(Requests(AdFormat::Interstitial), 1);
}

// The framework's events are the controller's own statics; each initialisation raises the
// scene-advance hook once.
TEST_F(AdControllerStartupTest, EveryInitialisationRaisesTheSceneAdvanceHookOnce) {
    // The hook is a plain function without captures, so the counter it raises has to be static.
    static int raised = 0;
    // A static is initialised once per process, so it is reset here for repeated runs of the test.
    raised = 0;
    struct Hook {
        static void LoadNext() { ++raised; }
    };
    Launch();
    AdController::loadNextScene.Add(&Hook::LoadNext);
    // Equal addresses show that both names mean one event, so a hook added through either is
    // raised for both.
    EXPECT_EQ(&AdController::loadNextScene, &AdEventHooks::loadNextScene);
    RunUntil(2.4);
    EXPECT_EQ(raised, 0);
    // The remote answer at 2.5 s triggers the hook, which therefore runs before the network is up
    // at about 2.7 s.
    RunUntil(2.65);
    EXPECT_EQ(raised, 1);
    // Fetches and initialises again, which must raise the hook one more time and not twice.
    ads().LowDeviceCheck();
    RunFor(1.0);
    EXPECT_EQ(raised, 2);
}

/*
 * Checks the per-format record the simulated network keeps, read as snapshots through Activity.
 * Each test drives ads through the fixture's frames and reads the record again after each stage,
 * since a copy taken earlier does not change. Times in it are the world's real time, and a load is
 * answered after 1 s by default.
 */
#include <gtest/gtest.h>

#include "AdNetworkFixture.h"
#include "platform/services/adnetwork/AdTypes.h"

// What the simulated network records of each format for the developer overlay: loads and
// shows, the last load's moment, the last callback with its moment, on screen and hidden.

namespace {

using eng::adnet::AdActivity;
using eng::adnet::AdFormat;

class AdNetworkActivityTest : public AdNetworkFixture {};

}  // namespace

TEST_F(AdNetworkActivityTest, AFullScreenAdsLoadShowAndCloseAreRecordedWithTheirMoments) {
    // -1 stands for no request yet, as 0 would be a valid time.
    EXPECT_EQ(network.Activity(AdFormat::Interstitial).lastRequestAt, -1.0);
    Run(0.5);
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    ad->LoadAd({});
    AdActivity a = network.Activity(AdFormat::Interstitial);
    EXPECT_EQ(a.requests, 1);
    EXPECT_NEAR(a.lastRequestAt, 0.5, 1e-6);
    EXPECT_EQ(a.lastCallback, "");
    Run(1.0);
    a = network.Activity(AdFormat::Interstitial);
    EXPECT_EQ(a.lastCallback, "loaded");
    // Requested at 0.5 s and answered 1 s later, hence 1.5.
    EXPECT_NEAR(a.lastCallbackAt, 1.5, 1e-6);
    EXPECT_FALSE(a.onScreen);

    ad->Show();
    Frame();
    a = network.Activity(AdFormat::Interstitial);
    EXPECT_EQ(a.lastCallback, "opened");
    EXPECT_TRUE(a.onScreen);
    EXPECT_EQ(a.shows, 1);
    // The record shows the close right after the tap, with no frame in between.
    ASSERT_TRUE(Tap(eng::adnet::TestAdViews::kCloseName));
    a = network.Activity(AdFormat::Interstitial);
    EXPECT_EQ(a.lastCallback, "closed");
    EXPECT_FALSE(a.onScreen);
    // Both formats are created with CreateInterstitialAd, so only the unit's name tells them
    // apart.
    EXPECT_EQ(network.Activity(AdFormat::Static).requests, 0) << "counted by the unit's format";
}

TEST_F(AdNetworkActivityTest, FailuresCarryTheNetworksMessage) {
    network.SetFill(AdFormat::Static, false);
    auto ad = network.CreateInterstitialAd("sim-static");
    ad->LoadAd({});
    // A little more than the 1 s load time, so the answer has surely arrived.
    Run(1.1);
    EXPECT_EQ(network.Activity(AdFormat::Static).lastCallback, "failed to load: No fill.");
    ad->Show();
    Frame();
    EXPECT_EQ(network.Activity(AdFormat::Static).lastCallback,
              "failed to show: The ad is not ready to be shown.");

    // The unit is unknown and has no format of its own, so the failure is recorded under the
    // format of the call.
    network.LoadAppOpenAd("no-such-unit", eng::adnet::ScreenOrientation::Portrait, {},
                          [](auto, auto) {});
    Run(1.1);
    EXPECT_EQ(network.Activity(AdFormat::AppOpen).lastCallback,
              "failed to load: Invalid request: the network has no ad unit \"no-such-unit\".");
}

TEST_F(AdNetworkActivityTest, ABannerIsOnScreenOnceLoadedAndHiddenWhenTheGameHidesIt) {
    auto banner = network.CreateBannerView("sim-banner", eng::adnet::AdSize::Banner(),
                                           eng::adnet::AdPosition::Bottom);
    banner->LoadAd({});
    Run(1.1);
    AdActivity a = network.Activity(AdFormat::Banner);
    EXPECT_TRUE(a.onScreen);
    EXPECT_FALSE(a.hidden);
    banner->Hide();
    a = network.Activity(AdFormat::Banner);
    // Being hidden is recorded apart from not being on screen, so a banner the game hid differs
    // from one that was destroyed, for which both are false.
    EXPECT_FALSE(a.onScreen);
    EXPECT_TRUE(a.hidden);
    banner->Show();
    Frame();
    EXPECT_TRUE(network.Activity(AdFormat::Banner).onScreen);
    banner->Destroy();
    a = network.Activity(AdFormat::Banner);
    EXPECT_FALSE(a.onScreen);
    EXPECT_FALSE(a.hidden);
}

TEST_F(AdNetworkActivityTest, ANewAttachmentStartsTheRecordAfresh) {
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    ad->LoadAd({});
    Run(1.1);
    eng::World next;
    // Attaching to another world is enough to reset the record; no Detach is needed first.
    network.Attach(next);
    const AdActivity a = network.Activity(AdFormat::Interstitial);
    EXPECT_EQ(a.requests, 0);
    EXPECT_EQ(a.lastCallback, "");
    EXPECT_EQ(a.lastRequestAt, -1.0);
    // The local world ends before the fixture's network does, so the network must let go of it
    // here.
    network.Detach();
}

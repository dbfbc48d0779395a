#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdControllerFixture.h"
#include "ads/util/AdConstants.h"
#include "app/session/AnalyticsServices.h"

// The first load flow's chain: until the flow is done, each finished load asks for the next
// kind (rewarded, then static, then interstitial; a rewarded interstitial ends the flow), and
// the delayed device report that the start-up sends, online and offline.

namespace {

using eng::adnet::AdFormat;

class AdControllerFirstLoadFlowTest : public AdControllerFixture {
protected:
    void SetUp() override { kit->analytics()->recorder().KeepInMemory(true); }
    // The booted controller, its flow marked as not yet done again so that the chain runs.
    void BootWithTheFlowOpen() {
        Launch();
        RunUntil(8.0);
        ASSERT_TRUE(ads().isFirstAdsFlowdone);
        ads().isFirstAdsFlowdone = false;
        for (int f = 0; f < eng::adnet::kAdFormatCount; ++f)
            before_[f] = Requests(static_cast<AdFormat>(f));
    }
    int NewRequests(AdFormat format) {
        return Requests(format) - before_[static_cast<int>(format)];
    }
    // The "Device_Type" values of the device reports sent so far.
    std::vector<std::string> DeviceReports() {
        std::vector<std::string> values;
        for (const auto& e : kit->analytics()->recorder().Events()) {
            const auto value = e.ParamText("Device_Type");
            if (e.backend == "firebase" && e.name == "Device_Settings" && value)
                values.push_back(*value);
        }
        return values;
    }

private:
    int before_[eng::adnet::kAdFormatCount] = {};
};

struct ChainRow {
    const char* name;
    std::function<void(AdController&)> start;
    int rewarded, staticAds, interstitials, rewardedInterstitials;  // loads asked for in all
    bool flowDone;                                                  // afterwards
};

}  // namespace

TEST_F(AdControllerFirstLoadFlowTest, EachFinishedLoadAsksForTheNextKindUntilTheFlowIsDone) {
    const ChainRow rows[] = {
        {"rewarded, then static, then interstitial",
         [](AdController& c) { c.RequestAndLoadRewardedAd(); }, 1, 1, 1, 0, false},
        {"a failed rewarded load moves on the same way",
         [](AdController& c) { c.RequestAndLoadRewardedAd(); }, 1, 1, 1, 0, false},
        {"static, then interstitial", [](AdController& c) { c.RequestAndLoadStaticlAd(); }, 0, 1, 1,
         0, false},
        {"the interstitial ends the chain",
         [](AdController& c) { c.RequestAndLoadInterstitialAd(); }, 0, 0, 1, 0, false},
        {"the rewarded interstitial ends the flow",
         [](AdController& c) { c.RequestAndLoadRewardedInterstitialAd(); }, 0, 0, 0, 1, true},
        {"a refused static request moves on to the interstitial",
         [](AdController& c) {
             c.ANDROID_Static.clear();
             c.RequestAndLoadStaticlAd();
         },
         0, 0, 1, 0, false},
    };
    for (const ChainRow& row : rows) {
        SCOPED_TRACE(row.name);
        network().SetFill(AdFormat::Rewarded, &row != &rows[1]);
        BootWithTheFlowOpen();
        row.start(ads());
        RunFor(6.0);
        EXPECT_EQ(NewRequests(AdFormat::Rewarded), row.rewarded);
        EXPECT_EQ(NewRequests(AdFormat::Static), row.staticAds);
        EXPECT_EQ(NewRequests(AdFormat::Interstitial), row.interstitials);
        EXPECT_EQ(NewRequests(AdFormat::RewardedInterstitial), row.rewardedInterstitials);
        EXPECT_EQ(ads().isFirstAdsFlowdone, row.flowDone);
        EXPECT_EQ(ads().QueueText(), "-") << "the flow chains its loads, it queues none";
    }
}

TEST_F(AdControllerFirstLoadFlowTest, AChainStepWaitsForALoadOfItsKindStillInFlight) {
    BootWithTheFlowOpen();
    network().SetLatency(AdFormat::Static, 3.0);
    ads().RequestAndLoadStaticlAd();
    ads().RequestAndLoadRewardedAd();
    RunFor(1.5);  // the rewarded load has finished; its step found the static load in flight
    EXPECT_EQ(NewRequests(AdFormat::Static), 1);
    EXPECT_EQ(NewRequests(AdFormat::Interstitial), 0);
    RunFor(2.5);  // the static load's own step goes on
    EXPECT_EQ(NewRequests(AdFormat::Static), 1);
    EXPECT_EQ(NewRequests(AdFormat::Interstitial), 1);
    EXPECT_TRUE(ads().IsStaticAdAvailable());
}

// The report comes 10 s after the load flow starts and names the device's mode at that
// moment: a low-memory warning in between turns it into TrimMemory.
TEST_F(AdControllerFirstLoadFlowTest, TheDelayedDeviceReportNamesTheModeWhenItIsSent) {
    Launch();
    RunUntil(12.0);
    EXPECT_TRUE(DeviceReports().empty());
    RunUntil(13.0);
    EXPECT_EQ(DeviceReports(), (std::vector<std::string>{"NONE"}));

    Launch();
    RunUntil(3.0);
    (*outside().device).RaiseLowMemory();
    RunUntil(13.0);
    EXPECT_EQ(DeviceReports(), (std::vector<std::string>{"TrimMemory"}));  // this run's
}

// Without internet the network never starts, yet the start-up still runs the load flow's
// start: the device report comes 10 s after the failed initialisation.
TEST_F(AdControllerFirstLoadFlowTest, WithoutInternetTheStartUpStillSendsTheDeviceReport) {
    outside().internet.fallback.behaviour = eng::HttpScript::Behaviour::Fail;
    Launch();
    RunUntil(2.65);
    ASSERT_TRUE(Logged("------ ADS INITIALIZING FAILED -------"));
    RunUntil(12.5);
    EXPECT_TRUE(DeviceReports().empty());
    RunUntil(12.8);
    EXPECT_EQ(DeviceReports(), (std::vector<std::string>{"NONE"}));
    EXPECT_EQ(network().InitializeCalls(), 0);
}

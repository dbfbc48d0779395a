/*
 * Exercises how the controller keeps overlapping ad loads apart. Static and interstitial requests
 * wait in methodstobeloaded while a rewarded kind is in flight, and rewarded kinds wait while a
 * static or interstitial load is; two kinds of the same family may load together. The in-flight
 * flags decide this, and a finished load releases the queue once the other flag of its family is
 * down too. The tests drive it by raising flags, setting latencies and advancing the simulated
 * time.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AdControllerFixture.h"
#include "ads/util/AdConstants.h"
#include "platform/services/adnetwork/RewardedAd.h"

using eng::adnet::AdFormat;
using Type = AdController::AdType;

namespace {

// The rewarded slot is not part of the controller yet: these tests load a rewarded ad on the
// network themselves and keep the controller's in-flight flag as the rewarded format will,
// releasing the queue when the load finishes.
class AdControllerQueueTest : public AdControllerFixture {
protected:
    std::unique_ptr<eng::adnet::RewardedAd> rewarded;
    bool rewardedFinished = false;

    void SetUp() override {
        Launch();
        RunUntil(8.0);  // the first load flow is done, both slots loaded
        ASSERT_TRUE(ads().isFirstAdsFlowdone);
        ASSERT_FALSE(ads().isStaticAdBeingRequested);
    }

    void StartRewardedLoad(double latency = 1.0) {
        network().SetLatency(AdFormat::Rewarded, latency);
        rewarded = network().CreateRewardedAd("sim-rewarded");
        // The network callback only posts; FinishRewarded runs later, when the world's dispatcher
        // handles the post, so time has to advance before the queue moves.
        rewarded->OnAdLoaded += [this] { world().dispatcher().Post([this] { FinishRewarded(); }); };
        // Raised before LoadAd, so that a static or interstitial request made from here on is
        // deferred.
        ads().isRewardedAdBeingRequested = true;
        rewarded->LoadAd(AdController::CreateAdRequest());
    }
    // The flag must fall before the release, or the released requests would still see a rewarded
    // load in flight and be deferred again. While the rewarded-interstitial flag is up the release
    // is skipped and the queue stays as it is.
    void FinishRewarded() {
        rewardedFinished = true;
        ads().isRewardedAdBeingRequested = false;
        if (!ads().isRewardedInterstitialAdBeingRequested)
            ads().ReleaseAfterRewardedFamilyLoad();
    }
};

}  // namespace

TEST_F(AdControllerQueueTest, AStaticRequestWaitsOnceBehindARewardedLoadAndStartsWhenItEnds) {
    const int staticRequests = Requests(AdFormat::Static);
    StartRewardedLoad();
    ads().RequestAndLoadStaticlAd();
    // The repeat must not add a second entry: the queue reads STATIC, not STATIC,STATIC.
    ads().RequestAndLoadStaticlAd();
    EXPECT_EQ(ads().QueueText(), "STATIC");
    EXPECT_EQ(Requests(AdFormat::Static), staticRequests) << "nothing loads while deferred";
    EXPECT_FALSE(ads().isStaticAdBeingRequested);

    // 1.2 s outlasts the 1.0 s rewarded load, but not the static load that starts when it ends, so
    // the static flag is still up below.
    RunFor(1.2);
    ASSERT_TRUE(rewardedFinished);
    EXPECT_EQ(ads().QueueText(), "-");
    EXPECT_EQ(Requests(AdFormat::Static), staticRequests + 1);
    EXPECT_TRUE(ads().isStaticAdBeingRequested);
}

TEST_F(AdControllerQueueTest, BothQueuedSlotsStartStaticFirstWhenTheRewardedLoadEnds) {
    StartRewardedLoad();
    // Queued in the opposite order to the expected start: the release takes static first whatever
    // the order of arrival.
    ads().RequestAndLoadInterstitialAd();
    ads().RequestAndLoadStaticlAd();
    EXPECT_EQ(ads().QueueText(), "INTERSTITIAL,STATIC");
    eng::Log::ClearLines();
    RunFor(1.2);
    EXPECT_EQ(ads().QueueText(), "-");
    ExpectLoggedInOrder("------ REQUESTING STATIC AD -------",
                        "------ REQUESTING INTERSITIAL AD -------");
    EXPECT_TRUE(ads().isStaticAdBeingRequested);
    EXPECT_TRUE(ads().isInterstitialAdBeingRequested);
}

TEST_F(AdControllerQueueTest, WhileTheOtherRewardedKindLoadsTheQueueWaits) {
    StartRewardedLoad();
    ads().RequestAndLoadStaticlAd();
    // Raised by hand with no load behind it, so nothing lowers it and FinishRewarded leaves the
    // queue alone.
    ads().isRewardedInterstitialAdBeingRequested = true;
    RunFor(1.2);
    ASSERT_TRUE(rewardedFinished);
    EXPECT_EQ(ads().QueueText(), "STATIC");
}

TEST_F(AdControllerQueueTest, ARequestWithNothingInFlightTakesItsQueuedEntryAndLoads) {
    // Filled by hand while no load is in flight. The static request removes just its own entry;
    // REWARDED stays, since no load ends here to release it.
    ads().methodstobeloaded = {Type::REWARDED, Type::STATIC};
    const int before = Requests(AdFormat::Static);
    ads().RequestAndLoadStaticlAd();
    EXPECT_EQ(Requests(AdFormat::Static), before + 1);
    EXPECT_EQ(ads().QueueText(), "REWARDED");
}

// Rewarded-family entries that waited behind a static or interstitial load leave the queue
// when it finishes, and their loads start.
TEST_F(AdControllerQueueTest, RewardedEntriesLeaveTheQueueWhenAnInterstitialFamilyLoadEnds) {
    ads().RequestAndLoadStaticlAd();
    ASSERT_TRUE(ads().isStaticAdBeingRequested);
    // False means the kind was queued instead of admitted. Three calls leave two entries, because
    // the second REWARDED is already waiting.
    EXPECT_FALSE(ads().AdmitOrDefer(Type::REWARDED_INTERSTITIAL));
    EXPECT_FALSE(ads().AdmitOrDefer(Type::REWARDED));
    EXPECT_FALSE(ads().AdmitOrDefer(Type::REWARDED));
    EXPECT_EQ(ads().QueueText(), "REWARDED_INTERSTITIAL,REWARDED");
    eng::Log::ClearLines();
    RunFor(1.2);
    EXPECT_FALSE(ads().isStaticAdBeingRequested);
    EXPECT_EQ(ads().QueueText(), "-");
    EXPECT_TRUE(Logged("------ REQUESTING REWARDED AD -------"));
    EXPECT_TRUE(Logged("------ REQUESTING REWARDED INTERSTITIAL AD -------"));
    EXPECT_TRUE(ads().isRewardedAdBeingRequested);
    EXPECT_TRUE(ads().isRewardedInterstitialAdBeingRequested);
}

TEST_F(AdControllerQueueTest, AnInterstitialLoadEndingWhileTheStaticLoadsLeavesTheQueue) {
    ads().RequestAndLoadStaticlAd();
    // The interstitial ends after about 0.2 s with the static load still running, so at 0.5 s one
    // flag of the family is down and the other up. By 1.5 s the static load has ended as well and
    // REWARDED leaves the queue.
    network().SetLatency(AdFormat::Interstitial, 0.2);
    ads().RequestAndLoadInterstitialAd();
    ads().AdmitOrDefer(Type::REWARDED);
    RunFor(0.5);
    EXPECT_FALSE(ads().isInterstitialAdBeingRequested);
    EXPECT_EQ(ads().QueueText(), "REWARDED") << "the static load still holds it";
    RunFor(1.0);
    EXPECT_EQ(ads().QueueText(), "-");
}

TEST_F(AdControllerQueueTest, GatesRefuseWithoutLoading) {
    const int statics = Requests(AdFormat::Static);
    const int interstitials = Requests(AdFormat::Interstitial);
    AdConstants::showStaticAd = false;
    AdConstants::showInterstitialAd = false;
    // Raised although nothing loads, to show that the refusal itself lowers it; a flag left up
    // would keep rewarded kinds waiting.
    ads().isStaticAdBeingRequested = true;
    ads().RequestAndLoadStaticlAd();
    EXPECT_FALSE(ads().isStaticAdBeingRequested) << "a refused static request clears the flag";
    ads().RequestAndLoadInterstitialAd();
    AdConstants::showStaticAd = true;
    AdConstants::showInterstitialAd = true;
    // With both switches on again, the emptied ANDROID_Interstitial has to refuse the request by
    // itself.
    ads().ANDROID_Interstitial.clear();
    ads().RequestAndLoadInterstitialAd();
    EXPECT_EQ(Requests(AdFormat::Static), statics);
    EXPECT_EQ(Requests(AdFormat::Interstitial), interstitials);
    EXPECT_EQ(ads().QueueText(), "-");
}

// A request that passes its gate replaces a loaded ad; a failed load leaves the slot empty
// and counts as a finished attempt.
TEST_F(AdControllerQueueTest, ANewRequestReplacesTheLoadedAdAndAFailedLoadEmptiesTheSlot) {
    ASSERT_TRUE(ads().IsStaticAdAvailable());
    network().SetFill(AdFormat::Static, false);
    ads().RequestAndLoadStaticlAd();
    EXPECT_TRUE(ads().isStaticAdBeingRequested);
    RunFor(1.2);
    EXPECT_TRUE(Logged("(------  LOAD FAILED STATIC AD ------"));
    EXPECT_FALSE(ads().IsStaticAdAvailable());
    // True with no ad in the slot: this flag records a finished attempt, so IsStaticAdAvailable is
    // the one to ask whether an ad can be shown.
    EXPECT_TRUE(ads().isStaticAdLoaded);
    EXPECT_FALSE(ads().isStaticAdBeingRequested);
}

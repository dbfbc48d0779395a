/*
 * Covers the advertisement switches and flags and the release of cached heap memory. The switches
 * are stored preferences that count as on when absent, while the flags are static and go back to
 * their start values through Reset. Each AdConstants test therefore puts in its own preference
 * store and reachability and takes them out again afterwards. The memory tests mostly use a heap
 * that reports a chosen size and records each release.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "ads/device/GarbageMemoryManager.h"
#include "ads/device/HeapMemory.h"
#include "ads/device/SystemHeapMemory.h"
#include "ads/util/AdConstants.h"
#include "ads/util/AdServices.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/NetworkReachability.h"

namespace {

constexpr size_t kMiB = 1024 * 1024;

// A heap whose size the test sets; it notes every release and what it kept.
class FakeHeap : public HeapMemory {
public:
    size_t bytes = 0;
    std::vector<size_t> releases;
    size_t BytesInUse() const override { return bytes; }
    // Leaves the size as it is, so a release does not affect the growth that a test has laid out.
    void Release(size_t keepBytes) override { releases.push_back(keepBytes); }
};

class AdConstantsTest : public ::testing::Test {
protected:
    eng::MemoryPreferenceStore store;
    eng::SimulatedReachability reachability;
    int bannersDestroyed = 0;

    void SetUp() override {
        // Stores and services are held as pointers to members of this test, so they are put in
        // before use and withdrawn in TearDown before the members are destroyed.
        eng::PlayerPrefs::SetStore(&store);
        AdConstants::Reset();
        AdServices::Use({nullptr, &reachability, nullptr});
    }
    void TearDown() override {
        // The callback set by a test captures that test object and must not stay behind in a
        // static field.
        AdConstants::destroyStandardBanner = nullptr;
        AdConstants::Reset();
        AdServices::Clear();
        eng::PlayerPrefs::SetStore(nullptr);
    }
};

}  // namespace

TEST_F(AdConstantsTest, ColorizeFramesTheTextWithColourAndOptionalBoldTags) {
    EXPECT_EQ(AdConstants::Colorize("abc", "Green", true), "<color=Green><b>abc</b></color>");
    EXPECT_EQ(AdConstants::Colorize("abc", "Red", false), "<color=Red>abc</color>");
}

TEST_F(AdConstantsTest, FlagsStartAsDocumented) {
    // Moves some flags away from their start values first, so the checks depend on Reset doing its
    // work.
    AdConstants::showAppOpenAd = false;
    AdConstants::isInternetAvaialble = true;
    AdConstants::currentState = AdConstants::States::OnPause;
    AdConstants::Reset();
    EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnGameOver);
    EXPECT_EQ(AdConstants::previousRewardedAdShown, AdConstants::RewardedAdsShowState::None);
    EXPECT_FALSE(AdConstants::isInternetAvaialble);
    EXPECT_FALSE(AdConstants::isLowEndDevice || AdConstants::limitAds);
    EXPECT_TRUE(AdConstants::showAppOpenAd && AdConstants::showBannerAd &&
                AdConstants::showRewardedInterstitialAd);
    EXPECT_FALSE(AdConstants::IsAdWasShowing);
    EXPECT_EQ(static_cast<int>(AdConstants::States::OnRewardedInterstitial), 9);
}

TEST_F(AdConstantsTest, AbsentSwitchesReadAsOn) {
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
    EXPECT_TRUE(AdConstants::shouldDisplayCPMenu());
    store.SetInt("CP_Menu", 0);
    EXPECT_FALSE(AdConstants::shouldDisplayCPMenu());
    // Any stored value other than 1 switches off; only a missing key gets the benefit of the
    // default.
    store.SetInt("ADS_KEY", 2);
    EXPECT_FALSE(AdConstants::shouldDisplayAds()) << "only 1 is on";
}

TEST_F(AdConstantsTest, SwitchingAdsOffWithoutAControllerOnlyStoresTheSwitch) {
    // No banner callback is set here, so the call has to cope with an empty function and still
    // store the switch.
    AdConstants::disableAds();
    EXPECT_EQ(store.GetInt("ADS_KEY", -1), 0);
    EXPECT_FALSE(AdConstants::shouldDisplayAds());
    AdConstants::EnableAds();
    EXPECT_EQ(store.GetInt("ADS_KEY", -1), 1);
    EXPECT_EQ(bannersDestroyed, 0);
}

TEST_F(AdConstantsTest, SwitchingAdsOffOrRatingTakesTheStandardBannerDown) {
    AdConstants::destroyStandardBanner = [this] { ++bannersDestroyed; };
    AdConstants::disableAds();
    EXPECT_EQ(bannersDestroyed, 1);
    AdConstants::userHasRatedApp();
    EXPECT_EQ(store.GetInt("RATE_KEY", -1), 0);
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
    EXPECT_EQ(bannersDestroyed, 2);
    // Switching on stores the value but does not touch the banner, so the count stays at 2.
    AdConstants::EnableAds();
    EXPECT_EQ(bannersDestroyed, 2);
}

TEST_F(AdConstantsTest, TheInternetStatusNeedsAProbeAndTheSystemNetwork) {
    EXPECT_TRUE(AdConstants::isInternetReachable());
    EXPECT_FALSE(AdConstants::GetInternetStatus()) << "no probe has found a site";
    // Either half alone is not enough: the probe's flag and the system network must both agree.
    AdConstants::isInternetAvaialble = true;
    EXPECT_TRUE(AdConstants::GetInternetStatus());
    reachability.SetOnline(false);
    EXPECT_FALSE(AdConstants::isInternetReachable());
    EXPECT_FALSE(AdConstants::GetInternetStatus());
    AdServices::Clear();
    // The simulated network is back online, so the false result can only come from the service
    // being withdrawn.
    reachability.SetOnline(true);
    EXPECT_FALSE(AdConstants::GetInternetStatus()) << "no reachability service: not reachable";
}

TEST_F(AdConstantsTest, EnableGCReleasesEverythingTheHeapCaches) {
    FakeHeap heap;
    HeapMemory::SetCurrent(&heap);
    AdConstants::EnableGC();
    HeapMemory::SetCurrent(nullptr);
    // A list with one entry of zero, not an empty list: one release that keeps no bytes.
    EXPECT_EQ(heap.releases, std::vector<size_t>{0});
}

TEST_F(AdConstantsTest, TheSystemHeapCountsWhatIsAllocated) {
    SystemHeapMemory heap;
    const size_t before = heap.BytesInUse();
    // Filling the block with ones makes its memory really used, and one byte is read back after
    // the release.
    std::vector<char> block(16 * kMiB, 1);
    EXPECT_GE(heap.BytesInUse(), before + 16 * kMiB);
    heap.Release(0);
    // Compared with the block alone and not with the earlier total, since the release may have
    // given back other cached memory.
    EXPECT_GE(heap.BytesInUse(), 16 * kMiB) << "a release frees nothing still in use";
    EXPECT_EQ(block[kMiB], 1);
}

TEST(GarbageMemoryManagerTest, ReleasesAfterEachEightMiBOfGrowthAndAllPastTheHighWaterMark) {
    FakeHeap heap;
    HeapMemory::SetCurrent(&heap);
    eng::World world;
    auto* gc = world.CreateObject("GarbageMemoryManager")->AddComponent<GarbageMemoryManager>();
    struct Step {
        size_t mib;
        std::vector<size_t> releases;  // all releases so far, by bytes kept
    };
    // The growth step also serves as the number of bytes to keep in an ordinary release; 0 marks a
    // full one.
    const size_t keep = GarbageMemoryManager::kCollectAfterAllocating;
    const std::vector<Step> steps = {
        {1, {keep}},                   // the first frame releases (next mark was 0); next at 9
        {5, {keep}},                   //
        {9, {keep, keep}},             // reached the mark: next at 17
        {4, {keep, keep}},             // the program freed memory: next at 12
        {11, {keep, keep}},            //
        {12, {keep, keep, keep}},      // next at 20
        {200, {keep, keep, keep, 0}},  // past the high-water mark: release everything
        {204, {keep, keep, keep, 0}},  // not 8 MiB more yet
        {208, {keep, keep, keep, 0, 0}},
    };
    // The steps share one component, so the mark carries from one to the next. When memory falls
    // to 4 MiB the mark drops from 17 to 12; without that, the step at 12 MiB would release
    // nothing.
    for (const Step& s : steps) {
        heap.bytes = s.mib * kMiB;
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(heap.releases, s.releases) << s.mib << " MiB";
        EXPECT_EQ(gc->lastFrameMemory, s.mib * kMiB);
    }
    // The heap is a local object, so the static pointer to it is cleared before the test returns.
    HeapMemory::SetCurrent(nullptr);
}

/*
 * Checks on which thread and in which frame ad callbacks arrive, and what happens when networks,
 * worlds and ad objects end in different orders. Time moves as the world is stepped: a load asked
 * for now comes due after its latency, and the frame that reaches that time has the handler run on
 * the worker thread. Handlers therefore share data with the tests through atomics, locks or the
 * world's dispatcher. The later tests move a network between worlds, or destroy one side while the
 * other still holds ads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <set>

#include "AdNetworkFixture.h"

using namespace eng::adnet;
using Strings = std::vector<std::string>;

namespace {

class AdNetworkThreadTest : public AdNetworkFixture {};

// However the worker thread is scheduled, a callback due at a moment has been raised when the
// frame that reaches that moment returns, and not before.
TEST_F(AdNetworkThreadTest, EachCallbackIsDeliveredByTheFrameThatReachesItsTime) {
    constexpr int kAds = 40;
    std::vector<std::unique_ptr<InterstitialAd>> ads;
    // Sized once up front, since atomics can be neither copied nor moved and the vector could not
    // grow.
    std::vector<std::atomic<long long>> deliveredAt(kAds);
    std::set<std::thread::id> threads;
    std::mutex threadsMutex;
    for (int i = 0; i < kAds; ++i) {
        deliveredAt[i] = -1;
        // The latency is shared by the format, yet the next pass may change it: a load keeps the
        // latency in force when it was asked for.
        network.SetLatency(AdFormat::Interstitial, 0.05 * i);
        ads.push_back(network.CreateInterstitialAd("sim-interstitial"));
        // The index is captured by value because the loop variable moves on and is gone before the
        // handlers run.
        ads.back()->OnAdLoaded.Add([&, i] {
            deliveredAt[i] = world.clock().frameCount;
            std::lock_guard lock(threadsMutex);
            threads.insert(std::this_thread::get_id());
        });
        ads.back()->LoadAd({});
    }
    // The last ad, 39, is due at 1.95 seconds, which is frame 117, so 150 frames cover them all.
    // Ads already delivered are checked again in the later frames, so a second delivery would show
    // as a changed frame number.
    for (int frame = 1; frame <= 150; ++frame) {
        world.Step(kFrame);
        for (int i = 0; i < kAds; ++i) {
            // Asked for at time 0: due at 0.05 i, which frame ceil(3 i) reaches (the first
            // frame for a latency of 0).
            const long long due = std::max(1, 3 * i);
            if (frame < due)
                ASSERT_EQ(deliveredAt[i].load(), -1) << "ad " << i << " frame " << frame;
            else
                ASSERT_EQ(deliveredAt[i].load(), due) << "ad " << i << " frame " << frame;
        }
    }
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), mainThread);
}

// Notes, in its Update, whether the main thread had already taken the load over.
class UpdateProbe : public eng::Component {
public:
    // Points at the test's flag and is read without a null check, so it must be set before the
    // first frame runs.
    const bool* handled = nullptr;
    long long firstFrameHandled = -1;
    void Update() override {
        // Keeps the first frame in which the flag was seen; -1 means not seen yet.
        if (*handled && firstFrameHandled < 0)
            firstFrameHandled = world().clock().frameCount;
    }
};

TEST_F(AdNetworkThreadTest, WorkHandedToTheMainThreadRunsInTheSameFrameBeforeUpdate) {
    bool handled = false;  // main thread only
    long long handledFrame = -1;
    auto* probe = world.CreateObject("Probe")->AddComponent<UpdateProbe>();
    probe->handled = &handled;
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    ad->OnAdLoaded.Add([&] {
        // The handler runs on the worker and posts the writes to the main thread, which is why
        // plain variables are enough here.
        world.dispatcher().Post([&] {
            handled = true;
            handledFrame = world.clock().frameCount;
        });
    });
    ad->LoadAd({});
    Run(1.0);
    // The default latency of 1 second is 60 frames of 1/60 second.
    EXPECT_EQ(handledFrame, 60);
    // Had the posted work run after Update, the probe would have noticed it a frame later, at 61.
    EXPECT_EQ(probe->firstFrameHandled, 60);
}

// Four threads create, load and configure ads while the main thread steps the world. The counts at
// the end show that no request was lost: 4 threads times 25 loads make 100 of each format.
TEST_F(AdNetworkThreadTest, CallsFromOtherThreadsAreServedByLaterFrames) {
    constexpr int kThreads = 4;
    constexpr int kLoadsEach = 25;
    std::atomic<int> loaded{0};
    std::atomic<bool> stop{false};
    std::mutex adsMutex;
    std::vector<std::unique_ptr<RewardedAd>> ads;
    std::vector<std::unique_ptr<BannerView>> banners;
    std::vector<std::thread> callers;
    for (int t = 0; t < kThreads; ++t) {
        callers.emplace_back([&] {
            for (int i = 0; i < kLoadsEach; ++i) {
                auto ad = network.CreateRewardedAd("sim-rewarded");
                ad->OnAdLoaded.Add([&] { ++loaded; });
                ad->LoadAd({});
                network.SetPaid(AdFormat::Rewarded, {i, "USD", PrecisionType::Estimated});
                (void)network.RequestCount(AdFormat::Rewarded);
                auto banner =
                    network.CreateBannerView("sim-banner", AdSize::Banner(), AdPosition::Top);
                banner->LoadAd({});
                banner->Hide();
                // Ads and banners move into lists that outlive the callers; left in the loop, an
                // ad would be destroyed with its load still pending. The lock lasts to the end of
                // the pass and covers both lists.
                std::lock_guard lock(adsMutex);
                ads.push_back(std::move(ad));
                banners.push_back(std::move(banner));
            }
        });
    }
    // The main thread keeps stepping meanwhile.
    std::thread stopper([&] {
        for (auto& c : callers)
            c.join();
        stop = true;
    });
    while (!stop)
        world.Step(kFrame);
    stopper.join();
    // The last loads may have been asked for just before stepping ended, so the run goes a little
    // past their 1 second latency.
    Run(1.1);
    EXPECT_EQ(loaded.load(), kThreads * kLoadsEach);
    EXPECT_EQ(network.RequestCount(AdFormat::Rewarded), kThreads * kLoadsEach);
    EXPECT_EQ(network.RequestCount(AdFormat::Banner), kThreads * kLoadsEach);
    // The banner is 320 wide in its own units and 576 in pixels, a scale of 1.8.
    EXPECT_FLOAT_EQ(banners.front()->GetWidthInPixels(), 576.0f);
}

TEST_F(AdNetworkThreadTest, AHandlerMayCallTheNetworkFromTheWorker) {
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    ad->OnAdLoaded.Add([&] {
        Record("loaded");
        ad->Show();  // on the worker thread: the ad goes on screen with the next frame
    });
    ad->OnAdFullScreenContentOpened.Add(Note("opened"));
    ad->LoadAd({});
    Run(1.0);
    // The load lands in the last frame of this run. Show was called during that delivery, so
    // nothing is on screen until the frame below.
    EXPECT_EQ(Journal(), Strings{"loaded"});
    EXPECT_EQ(Shown("TestAd"), nullptr);
    Frame();
    EXPECT_NE(Shown("TestAd"), nullptr);
    EXPECT_EQ(Journal(), (Strings{"loaded", "opened"}));
}

TEST_F(AdNetworkThreadTest, ANewWorldStartsAFreshClientAndKeepsTheScenarioSettings) {
    int answers = 0;
    network.Initialize([&](const InitializationStatus&) { ++answers; });
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    ad->LoadAd({});
    network.SetFill(AdFormat::Static, false);
    // Short enough that both answers are still pending: the initialisation takes 0.2 seconds and
    // the load 1 second.
    Run(0.1);

    auto next = std::make_unique<eng::World>();
    network.Attach(*next);  // the earlier run's pending answers go with it
    EXPECT_EQ(network.RequestCount(AdFormat::Interstitial), 0);
    EXPECT_FALSE(network.initialized());
    // Two seconds, past the time of both old answers, so one carried over to the new world would
    // be counted.
    for (int i = 0; i < 120; ++i)
        next->Step(kFrame);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(network.BehaviourFor("sim-static", AdFormat::Static)->fill);
    EXPECT_TRUE(world.FindAllByName("AdNetworkClient").empty());
    EXPECT_EQ(next->FindAllByName("AdNetworkClient").size(), 1u);
}

// Detaching and attaching twice with no frame between leaves old links waiting for removal. When
// they go they must not take the newest attachment with them.
TEST_F(AdNetworkThreadTest, AttachingAgainToTheSameWorldKeepsTheNewAttachment) {
    network.Detach();
    network.Attach(world);
    network.Attach(world);
    Run(0.1);  // the earlier links are removed at the ends of frames
    EXPECT_TRUE(network.attached());
    EXPECT_EQ(world.FindAllByName("AdNetworkClient").size(), 1u);
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    ad->OnAdLoaded.Add(Note("loaded"));
    ad->LoadAd({});
    Run(1.0);
    EXPECT_EQ(Journal(), Strings{"loaded"});
}

TEST_F(AdNetworkThreadTest, TheNetworkLetsGoOfAWorldThatEnds) {
    auto other = std::make_unique<eng::World>();
    network.Attach(*other);
    auto ad = network.CreateInterstitialAd("sim-interstitial");
    ad->LoadAd({});
    for (int i = 0; i < 60; ++i)
        other->Step(kFrame);
    // Called on the main thread, Show puts the ad up at once, without another frame.
    ad->Show();
    ASSERT_EQ(other->FindAllByName("TestAd").size(), 1u);
    // The world is destroyed with an ad on screen and the network still attached. The network must
    // notice by itself, and the ad must still accept Show and its own destruction before the
    // network moves to another world.
    other.reset();
    EXPECT_FALSE(network.attached());
    ad->Show();
    ad.reset();
    network.Attach(world);
    EXPECT_TRUE(network.attached());
}

// Ad and banner are declared outside the inner block so that they outlive the network. The banner
// is on screen when the network ends, and it must be gone straight away, before another frame is
// stepped.
TEST(AdNetworkLifetimeTest, AdObjectsOutlivingTheNetworkDoNothing) {
    eng::World world;
    std::unique_ptr<InterstitialAd> ad;
    std::unique_ptr<BannerView> banner;
    {
        SimulatedAdNetwork network;
        network.Attach(world);
        ad = network.CreateInterstitialAd("sim-interstitial");
        banner = network.CreateBannerView("sim-banner", AdSize::Banner(), AdPosition::Top);
        banner->LoadAd({});
        for (int i = 0; i < 60; ++i)
            world.Step(1.0f / 60.0f);
        EXPECT_NE(world.Find("TestBanner"), nullptr);
    }
    EXPECT_EQ(world.Find("TestBanner"), nullptr);
    ad->LoadAd({});
    ad->Show();
    banner->Hide();
    EXPECT_FALSE(ad->CanShowAd());
    // One second of frames gives a load that had been wrongly scheduled the time to come due.
    for (int i = 0; i < 60; ++i)
        world.Step(1.0f / 60.0f);
}

}  // namespace

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/adnetwork/SimulatedAdNetwork.h"

using namespace eng::adnet;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

// A frame of an empty world, for comparison with the frames below.
static void BM_EmptyWorldFrame(benchmark::State& state) {
    eng::World world;
    for (auto _ : state)
        world.Step(kFrame);
}
BENCHMARK(BM_EmptyWorldFrame);

// The network's own share of a frame: attached, nothing loaded, nothing due.
static void BM_AdNetworkAttachedFrame(benchmark::State& state) {
    eng::World world;
    SimulatedAdNetwork network;
    network.Attach(world);
    for (auto _ : state)
        world.Step(kFrame);
}
BENCHMARK(BM_AdNetworkAttachedFrame);

// A frame with the network attached and nothing due: what every frame of the game pays.
static void BM_AdNetworkIdleFrame(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::World world;
    SimulatedAdNetwork network;
    network.Attach(world);
    // Loaded ads waiting and a banner on screen: the usual state of a run.
    auto interstitial = network.CreateInterstitialAd("sim-interstitial");
    interstitial->LoadAd({});
    auto banner = network.CreateBannerView("sim-banner", AdSize::Banner(), AdPosition::Bottom);
    banner->LoadAd({});
    for (int i = 0; i < 70; ++i)
        world.Step(kFrame);
    for (auto _ : state)
        world.Step(kFrame);
}
BENCHMARK(BM_AdNetworkIdleFrame);

// A frame while a rewarded ad is on screen: its count-down is updated.
static void BM_AdNetworkRewardedShowingFrame(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::World world;
    AdNetworkSettings settings = AdNetworkSettings::Defaults();
    settings.units["sim-rewarded"].behaviour.rewardSeconds = 1e9;
    SimulatedAdNetwork network(settings);
    network.Attach(world);
    auto ad = network.CreateRewardedAd("sim-rewarded");
    ad->LoadAd({});
    for (int i = 0; i < 70; ++i)
        world.Step(kFrame);
    ad->Show();
    for (auto _ : state)
        world.Step(kFrame);
}
BENCHMARK(BM_AdNetworkRewardedShowingFrame);

// A frame that hands `range` callbacks to the worker and waits for their delivery.
static void BM_AdNetworkDeliveryFrame(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::World world;
    SimulatedAdNetwork network;
    network.Attach(world);
    network.SetLatency(AdFormat::Interstitial, 0.0);
    network.SetFill(AdFormat::Interstitial, false);
    std::vector<std::unique_ptr<InterstitialAd>> ads;
    long long delivered = 0;
    for (int i = 0; i < state.range(0); ++i) {
        ads.push_back(network.CreateInterstitialAd("sim-interstitial"));
        ads.back()->OnAdFailedToLoad.Add([&delivered](const AdError&) { ++delivered; });
    }
    for (auto _ : state) {
        for (auto& ad : ads)
            ad->LoadAd({});
        world.Step(kFrame);
    }
    benchmark::DoNotOptimize(delivered);
    state.SetItemsProcessed(delivered);
}
BENCHMARK(BM_AdNetworkDeliveryFrame)->Arg(1)->Arg(8);

/*
 * Times small parts of the ad code on their own, with no game session: raising an event, changing
 * its handler list, importing a device profile and reading the heap. Each benchmark builds its
 * state before the timed loop, so set-up stays out of the result. The profile import also works
 * through process-wide state, which it puts back once its loop ends.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ads/device/DeviceSettingsManager.h"
#include "ads/device/SystemHeapMemory.h"
#include "ads/events/AdEvent.h"
#include "ads/util/AdConstants.h"
#include "ads/util/AdServices.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DeviceInfo.h"

namespace {
struct Counter {
    long runs = 0;
    void Run() { ++runs; }
};
}  // namespace

// Raising an event with as many handlers as the argument, on one thread.
static void BM_AdEventRaise(benchmark::State& state) {
    AdEvent<> e("bench");
    // Sized once and never grown: the handlers hold the address of each element, which a
    // reallocation would leave dangling.
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    for (Counter& c : counters)
        e.Add({&c, &Counter::Run});
    for (auto _ : state)
        e.Raise();
    // Reading the first counter needs at least one handler, so the arguments must start at 1.
    benchmark::DoNotOptimize(counters.front().runs);
}
BENCHMARK(BM_AdEventRaise)->Arg(1)->Arg(4)->Arg(32);

// One subscription and its removal on an event that holds as many other handlers.
static void BM_AdEventAddRemove(benchmark::State& state) {
    AdEvent<> e("bench");
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    for (Counter& c : counters)
        e.Add({&c, &Counter::Run});
    Counter mine;
    for (auto _ : state) {
        e.Add({&mine, &Counter::Run});
        // Undoes the Add above, so with Arg(32) every iteration starts from the same 32 handlers.
        e.Remove({&mine, &Counter::Run});
    }
}
BENCHMARK(BM_AdEventAddRemove)->Arg(4)->Arg(32);

// Importing and applying the logo scene's device profile, as each ad initialisation does.
static void BM_DeviceProfileImport(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::DeviceInfo device(eng::DeviceValues{"Android OS 12", 1024, 1024, 0.8f, {}});
    AdServices::Use({nullptr, nullptr, &device});
    eng::World world;
    auto* manager =
        world.CreateObject("RemoteDeviceSettings")->AddComponent<DeviceSettingsManager>();
    const std::string profile =
        R"({"platform": "Android", "androidSettings": [{"os": "Any", "deviceHardware": {
        "threshold_SystemMemory": 1024, "onLowMemorySettings": {"lowEndDevice": true},
        "threshold_GraphicsMemory": 256, "onlowGraphicsMemorySettings": {"lowEndDevice": true},
        "onLowBatterySettings": {"lowEndDevice": true}}, "threshold_BatteryLevel": 15}],
        "lowEndDeviceSettings": {"banner": true},
        "limitadsettings": {"banner": true, "RewardedAd": true, "RewardedInterstitialAd": true},
        "lowMemorySettings": {"banner": true}})";
    for (auto _ : state) {
        manager->GetJson(profile);
        // Cleared on each pass so that lines logged by the import cannot pile up; this is inside
        // the measured time.
        eng::Log::ClearLines();
    }
    // The services hold the address of the local device, so they are cleared before it goes out of
    // scope.
    AdServices::Clear();
    AdConstants::Reset();
}
BENCHMARK(BM_DeviceProfileImport);

// The garbage manager's per-frame reading of the heap.
static void BM_HeapBytesInUse(benchmark::State& state) {
    SystemHeapMemory heap;
    for (auto _ : state)
        benchmark::DoNotOptimize(heap.BytesInUse());
}
BENCHMARK(BM_HeapBytesInUse);

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "app/session/GameSession.h"
#include "game/packages/VehicleController.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"

// One frame of the gameplay scene: 32 cars, the town, the markers and the whole screen.
static void BM_GamePlayFrame(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::MemoryPreferenceStore store;
    eng::SilentAudioDevice audio;
    eng::Services services;
    services.audio = &audio;
    GameSession session(store, services);
    session.LoadFirstScene("GamePlay");
    session.Step(0.0f);
    const std::size_t before = AllocationCount();
    for (auto _ : state)
        session.Step(1.0f / 60.0f);
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GamePlayFrame);

// Loading the gameplay scene from its documents, as home/restart do.
static void BM_GamePlaySceneLoad(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::MemoryPreferenceStore store;
    GameSession session(store, {});
    for (auto _ : state) {
        session.world().LoadSceneNow("GamePlay");
        session.Step(0.0f);
    }
}
BENCHMARK(BM_GamePlaySceneLoad);

namespace {

// Finding the cars' controllers by walking every object and casting each component, the way
// FindObjectsOfType worked before the world kept its components by type.
std::vector<VehicleController*> FindByScan(const eng::World& world) {
    std::vector<VehicleController*> out;
    for (const auto& o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy())
            continue;
        for (const auto& c : o->components()) {
            if (auto* t = dynamic_cast<VehicleController*>(c.get()))
                out.push_back(t);
        }
    }
    return out;
}

template <class Find>
void FindVehicles(benchmark::State& state, Find find) {
    eng::Log::SetEcho(false);
    eng::MemoryPreferenceStore store;
    GameSession session(store, {});
    session.LoadFirstScene("GamePlay");
    session.Step(0.0f);
    const eng::World& world = session.world();
    for (auto _ : state)
        benchmark::DoNotOptimize(find(world));
    state.counters["found"] = static_cast<double>(find(world).size());
    state.counters["components"] =
        static_cast<double>(world.ComponentsOfType<eng::Component>().size());
}

}  // namespace

// The lookup the frame makes twice (the car to enter, the markers), before and after.
static void BM_FindVehiclesByScan(benchmark::State& state) {
    FindVehicles(state, FindByScan);
}
BENCHMARK(BM_FindVehiclesByScan);

static void BM_FindVehiclesByIndex(benchmark::State& state) {
    FindVehicles(state,
                 [](const eng::World& w) { return w.FindObjectsOfType<VehicleController>(); });
}
BENCHMARK(BM_FindVehiclesByIndex);

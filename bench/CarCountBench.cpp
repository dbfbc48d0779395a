#include <benchmark/benchmark.h>

#include <string>

#include "ScreenReference.h"
#include "app/session/GameSession.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

// One logic frame of the gameplay scene with the town's 32 cars and, past 32, more of the
// same templates parked in rows south of the town: the frame's cost per car ("ns_per_car",
// the whole frame's CPU time over the cars) should stay flat from 32 to 512 cars, and so
// should what each car past the town's own adds ("ns_per_added_car", against the frame of
// the same session with its 32 cars, measured in the same run before the others come).
static void BM_GamePlayFrameCars(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    eng::Log::SetEcho(false);
    eng::MemoryPreferenceStore store;
    eng::SilentAudioDevice audio;
    eng::Services services;
    services.audio = &audio;
    GameSession session(store, services);
    session.LoadFirstScene("GamePlay");
    session.Step(0.0f);
    eng::World& world = session.world();
    session.Step(0.0f);
    for (int i = 0; i < 60; ++i)
        session.Step(1.0f / 60.0f);
    constexpr int kTownFrames = 2000;
    const double townStart = FrameTimer::ThreadSeconds();
    for (int i = 0; i < kTownFrames; ++i)
        session.Step(1.0f / 60.0f);
    const double townFrame = (FrameTimer::ThreadSeconds() - townStart) / kTownFrames;
    for (int i = CarManager::kCarCount; i < cars; ++i) {
        const std::string path = "Cars/Car 0" + std::to_string(i % CarManager::kCarCount + 1);
        const eng::Placement at{
            {static_cast<float>(-150 + (i % 40) * 8), static_cast<float>(-200 - (i / 40) * 14)},
            0.0f};
        world.Instantiate(path, at);
    }
    session.Step(0.0f);
    session.Step(0.0f);
    const FrameTimer loop;
    for (auto _ : state)
        session.Step(1.0f / 60.0f);
    state.counters["cars"] = static_cast<double>(world.FindObjectsOfType<Car>().size());
    const double frame = loop.SecondsPerIteration(state);
    state.counters["ns_per_car"] = frame * 1e9 / state.counters["cars"];
    state.counters["town_frame_ns"] = townFrame * 1e9;
    const double added = state.counters["cars"] - CarManager::kCarCount;
    if (added > 0)
        state.counters["ns_per_added_car"] = (frame - townFrame) * 1e9 / added;
}
BENCHMARK(BM_GamePlayFrameCars)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Arg(512);

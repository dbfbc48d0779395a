#include <benchmark/benchmark.h>

#include "app/session/GameSession.h"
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
    for (auto _ : state)
        session.Step(1.0f / 60.0f);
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

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "app/render/FrameSignature.h"
#include "app/session/GameSession.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace {

// What the desktop window pays each frame to know whether the frame shows anything new: the
// key of the gameplay scene at 1280 x 720 (every shape, marker and widget of the town), as a
// share of a 60th of a second (percent_of_frame).
void BM_FrameSignatureTown(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::MemoryPreferenceStore store;
    eng::SilentAudioDevice audio;
    eng::Services services;
    services.audio = &audio;
    GameSession session(store, services);
    session.world().SetScreenSize({1280, 720});
    session.LoadFirstScene("GamePlay");
    for (int i = 0; i < 30; ++i)
        session.Step(1.0f / 60.0f);
    std::uint64_t key = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        key ^= FrameSignature::Of(session.world(), {1280, 720}, {});
        benchmark::DoNotOptimize(key);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["percent_of_frame"] =
        100.0 * spent.count() / static_cast<double>(state.iterations()) * 60.0;
}
BENCHMARK(BM_FrameSignatureTown)->Unit(benchmark::kMicrosecond);

}  // namespace

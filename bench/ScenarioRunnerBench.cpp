#include <benchmark/benchmark.h>

#include <sstream>

#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"

// A scenario's "wait 60" in the gameplay scene: 3600 frames through the runner, as an
// acceptance script's long wait costs.
static void BM_ScenarioWaitMinuteInGamePlay(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::MemoryPreferenceStore store;
    std::ostringstream out, err;
    ScenarioRunner runner(store, out, err);
    runner.Run(ScenarioScript::FromText("load-scene GamePlay"), "bench.scn", false);
    const ScenarioScript wait = ScenarioScript::FromText("wait 60");
    for (auto _ : state)
        benchmark::DoNotOptimize(runner.Run(wait, "bench.scn", false));
}
BENCHMARK(BM_ScenarioWaitMinuteInGamePlay)->Unit(benchmark::kMillisecond);

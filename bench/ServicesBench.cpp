#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ScriptedConfigServer.h"

namespace {

// What a frame pays to ask for a page: the request is handed to the worker and the call
// returns; the answer (here a refused connection) arrives in a later drain.
void BM_CurlGetReturnsWithoutWaiting(benchmark::State& state) {
    eng::MainThreadDispatcher dispatcher;
    eng::CurlHttpClient client(dispatcher);
    int answers = 0;
    for (auto _ : state) {
        client.Get("http://127.0.0.1:9/", 5.0, [&answers](const eng::HttpResponse&) { ++answers; });
        dispatcher.Drain();
    }
    benchmark::DoNotOptimize(answers);
}
BENCHMARK(BM_CurlGetReturnsWithoutWaiting)->Iterations(2000);

// Reading one switch by key from the studio's fifteen, as the game does at its moments.
void BM_RemoteSwitchRead(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::MemoryPreferenceStore store;
    eng::RemoteServerScript script;
    for (int i = 0; i < 15; ++i)
        script.Set("New_Switch_" + std::to_string(i) + "_Active", "true");
    eng::World world;
    eng::ScriptedConfigServer server(world, script);
    eng::RemoteConfig config(world, store, server);
    config.FetchAsync(0.0, [&config](const eng::FetchTask&) { config.ActivateAsync(); });
    for (int i = 0; i < 60; ++i)
        world.Step(1.0f / 60.0f);
    const std::string key = "New_Switch_14_Active";
    for (auto _ : state)
        benchmark::DoNotOptimize(config.GetValue(key).BooleanValue());
}
BENCHMARK(BM_RemoteSwitchRead);

}  // namespace

#include <benchmark/benchmark.h>

#include "app/bot/TradeBot.h"
#include "app/session/GameSession.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

// One full trade cycle of the bot in the gameplay scene: walk up, haggle, buy, drive to the
// office, bargain, sell and the 2.5 s after the sale (about 215 frames of the virtual clock).
// Sold cars are gone for good, so a fresh store and scene are set up (untimed) once the
// town has run out of cars.
static void BM_TradeBotCycle(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::MemoryPreferenceStore store;
    eng::SilentAudioDevice audio;
    eng::Services services;
    services.audio = &audio;
    GameSession session(store, services);
    auto freshTown = [&] {
        store = eng::MemoryPreferenceStore{};
        session.world().LoadSceneNow("GamePlay");
        TradeBot::SettleScene(session);
    };
    freshTown();
    double gameSeconds = 0.0;  // of the timed runs only
    auto run = [&](TradeBot& bot) {
        const double from = session.world().clock().time;
        const TradeBot::Outcome outcome = bot.Run(1);
        gameSeconds += session.world().clock().time - from;
        return outcome;
    };
    for (auto _ : state) {
        TradeBot bot(session);
        TradeBot::Outcome outcome = run(bot);
        if (outcome == TradeBot::Outcome::NoCarLeft) {
            state.PauseTiming();
            freshTown();
            state.ResumeTiming();
            outcome = run(bot);
        }
        if (outcome != TradeBot::Outcome::Done) {
            state.SkipWithError(bot.message().c_str());
            break;
        }
    }
    // Game time over the time it took: how many times faster than real time the bot plays.
    state.counters["xRealTime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    eng::Log::SetEcho(true);
}
BENCHMARK(BM_TradeBotCycle)->Unit(benchmark::kMillisecond)->UseRealTime();

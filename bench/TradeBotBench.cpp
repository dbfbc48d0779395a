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
    for (auto _ : state) {
        TradeBot bot(session);
        TradeBot::Outcome outcome = bot.Run(1);
        if (outcome == TradeBot::Outcome::NoCarLeft) {
            state.PauseTiming();
            freshTown();
            state.ResumeTiming();
            outcome = bot.Run(1);
        }
        if (outcome != TradeBot::Outcome::Done) {
            state.SkipWithError(bot.message().c_str());
            break;
        }
    }
    eng::Log::SetEcho(true);
}
BENCHMARK(BM_TradeBotCycle)->Unit(benchmark::kMillisecond);

#include <benchmark/benchmark.h>

#include <memory>

#include "ads/controller/AdController.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKits.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A headless boot run until `seconds` of real time, on the framework's services.
struct BootedRun {
    eng::MemoryPreferenceStore store;
    std::unique_ptr<ServiceKit> kit = ServiceKits::Headless();
    GameSession session{store, *kit};

    explicit BootedRun(double seconds) {
        eng::Log::SetEcho(false);
        session.Boot();
        while (session.world().clock().realTime < seconds)
            session.Step(kFrame);
    }
};

}  // namespace

// One frame of the logo scene while the controller's start-up chain waits (probe, fetch,
// initialisation and the first load flow's timed tasks): what the framework adds to a frame.
static void BM_LogoFrameDuringStartUp(benchmark::State& state) {
    BootedRun run(0.1);
    for (auto _ : state) {
        run.session.Step(kFrame);
        if (run.session.world().clock().realTime > 6.5) {
            state.PauseTiming();
            run.session.Relaunch();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LogoFrameDuringStartUp);

// One frame once the controller is ready (both slots loaded), in the menu: its steady cost.
static void BM_MenuFrameWithReadyController(benchmark::State& state) {
    BootedRun run(8.0);
    run.session.world().LoadScene("MainMenu");
    run.session.Step(kFrame);
    for (auto _ : state)
        run.session.Step(kFrame);
    state.counters["canShowAds"] = AdController::instance && AdController::instance->canShowAds;
}
BENCHMARK(BM_MenuFrameWithReadyController);

// The same menu frame without the controller, for comparison.
static void BM_MenuFrameWithoutController(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::MemoryPreferenceStore store;
    std::unique_ptr<ServiceKit> kit = ServiceKits::Headless();
    GameSession session(store, *kit);
    session.LoadFirstScene("MainMenu");
    session.Step(kFrame);
    for (auto _ : state)
        session.Step(kFrame);
}
BENCHMARK(BM_MenuFrameWithoutController);

// A request of the static slot through its gate and the queue, and the network's answer
// handed over on a frame: the cost of one load on the main thread.
static void BM_StaticRequestAndAnswer(benchmark::State& state) {
    BootedRun run(8.0);
    AdController& ads = *AdController::instance;
    for (auto _ : state) {
        ads.RequestAndLoadStaticlAd();
        while (ads.isStaticAdBeingRequested)
            run.session.Step(kFrame);
    }
}
BENCHMARK(BM_StaticRequestAndAnswer);

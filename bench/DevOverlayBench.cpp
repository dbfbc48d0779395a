#include <benchmark/benchmark.h>

#include <memory>

#include "ScreenReference.h"
#include "SoftwareScreen.h"
#include "app/overlay/DevOverlay.h"
#include "app/session/AnalyticsServices.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKits.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The gameplay scene after a headless boot with a ready controller, at 1280 x 720, with the
// developer overlay open or closed (closed after it had been open, so nothing of it may stay).
struct GamePlayRun {
    eng::MemoryPreferenceStore store;
    std::unique_ptr<ServiceKit> kit = ServiceKits::Headless();
    GameSession session{store, *kit};

    explicit GamePlayRun(bool overlayOpen) {
        eng::Log::SetEcho(false);
        session.Boot();
        while (session.world().clock().realTime < 8.0)
            session.Step(kFrame);
        session.world().LoadScene("GamePlay");
        session.Step(kFrame);
        session.world().SetScreenSize({1280.0f, 720.0f});
        DevOverlay::Open(session.world(), &kit->analytics()->recorder());
        if (!overlayOpen)
            DevOverlay::Close(session.world());
        session.Step(kFrame);
    }
};

}  // namespace

// One logic frame of the gameplay scene with the overlay closed: compare BM_GamePlayFrame.
static void BM_GamePlayFrameOverlayClosed(benchmark::State& state) {
    GamePlayRun run(false);
    for (auto _ : state)
        run.session.Step(kFrame);
}
BENCHMARK(BM_GamePlayFrameOverlayClosed);

// The same frame with the overlay open: its refresh four times a second, spread over frames.
static void BM_GamePlayFrameOverlayOpen(benchmark::State& state) {
    GamePlayRun run(true);
    for (auto _ : state)
        run.session.Step(kFrame);
}
BENCHMARK(BM_GamePlayFrameOverlayOpen);

// One refresh of every page (what an open overlay does four times a second).
static void BM_OverlayRefresh(benchmark::State& state) {
    GamePlayRun run(true);
    DevOverlay* overlay = DevOverlay::Of(run.session.world());
    for (auto _ : state)
        overlay->Refresh();
}
BENCHMARK(BM_OverlayRefresh);

// A rendered frame (logic and drawing on the software renderer) with the overlay closed and
// open; the difference is what the overlay costs a rendered frame.
static void RenderedFrame(benchmark::State& state, bool overlayOpen) {
    GamePlayRun run(overlayOpen);
    SoftwareScreen screen;
    for (auto _ : state) {
        run.session.Step(kFrame);
        screen.Draw(run.session.world());
    }
}
static void BM_RenderedFrameOverlayClosed(benchmark::State& state) {
    RenderedFrame(state, false);
}
BENCHMARK(BM_RenderedFrameOverlayClosed);

// The mean CPU time of `frames` rendered frames of the run, as the benchmark's loop takes it.
static double MeanFrameSeconds(GamePlayRun& run, SoftwareScreen& screen, int frames) {
    const double start = FrameTimer::ThreadSeconds();
    for (int i = 0; i < frames; ++i) {
        run.session.Step(kFrame);
        screen.Draw(run.session.world());
    }
    return (FrameTimer::ThreadSeconds() - start) / frames;
}

// The frame with the overlay open, and beside it in the same run the same game's frame once
// the overlay is closed again: "added_ms" is what the open overlay adds to a rendered frame
// (its refreshes four times a second included).
static void BM_RenderedFrameOverlayOpen(benchmark::State& state) {
    GamePlayRun run(true);
    SoftwareScreen screen;
    const FrameTimer loop;
    for (auto _ : state) {
        run.session.Step(kFrame);
        screen.Draw(run.session.world());
    }
    const double open = loop.SecondsPerIteration(state);
    DevOverlay::Close(run.session.world());
    for (int i = 0; i < 30; ++i) {
        run.session.Step(kFrame);
        screen.Draw(run.session.world());
    }
    const double closed = MeanFrameSeconds(run, screen, 600);
    state.counters["frame_ms"] = open * 1000.0;
    state.counters["closed_ms"] = closed * 1000.0;
    state.counters["added_ms"] = (open - closed) * 1000.0;
}
BENCHMARK(BM_RenderedFrameOverlayOpen);

// Drawing the overlay alone (every other object of the world hidden), against drawing the
// same world with the overlay closed too: the overlay's own share of a rendered frame.
static void OverlayAlone(benchmark::State& state, bool overlayOpen) {
    GamePlayRun run(true);
    eng::World& world = run.session.world();
    for (eng::GameObject* root : world.Roots()) {
        if (root->name() != DevOverlay::kRootName)
            root->SetActive(false);
        else if (!overlayOpen)
            root->SetActive(false);
    }
    SoftwareScreen screen;
    for (auto _ : state)
        screen.Draw(world);
}
static void BM_DrawNothing(benchmark::State& state) {
    OverlayAlone(state, false);
}
BENCHMARK(BM_DrawNothing);
static void BM_DrawOverlayAlone(benchmark::State& state) {
    OverlayAlone(state, true);
}
BENCHMARK(BM_DrawOverlayAlone);

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "ScreenReference.h"
#include "SoftwareScreen.h"
#include "ads/banner/BannerBgManager.h"
#include "ads/controller/AdController.h"
#include "app/render/Renderer.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKits.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/ui/GuiPass.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The booted game in its gameplay scene with the standard banner and the native rectangle
// shown, drawn by the software renderer at 1280 x 720 (or the size given); the frame painter
// on or off.
class DrawnGamePlay {
public:
    explicit DrawnGamePlay(bool frames, int width = 1280, int height = 720)
        : screen_(width, height) {
        eng::Log::SetEcho(false);
        session_.world().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        session_.Boot();
        while (session_.world().clock().realTime < 8.0)
            session_.Step(kFrame);
        session_.world().LoadScene("GamePlay");
        session_.Step(kFrame);
        if (AdController* ads = AdController::instance) {
            ads->showBannerBackground = frames;
            ads->nativebannerPosition = 6;
            ads->ShowBanner();
            ads->ShowNativebanner();
        }
        for (int i = 0; i < 60; ++i)
            Frame();
    }
    void Frame() {
        session_.Step(kFrame);
        screen_.Draw(session_.world());
    }
    eng::World& world() { return session_.world(); }
    ScreenGuiPainter& gui() { return screen_.renderer().gui(); }
    SoftwareScreen& screen() { return screen_; }
    int framesDrawn() const {
        const BannerBgManager* p =
            AdController::instance ? AdController::instance->bannerBGScript.get() : nullptr;
        return p ? (p->bannerTexture != nullptr) + (p->nativeTexture != nullptr) : 0;
    }

private:
    SoftwareScreen screen_;
    eng::MemoryPreferenceStore store_;
    std::unique_ptr<ServiceKit> kit_ = ServiceKits::Headless();
    GameSession session_{store_, *kit_};
};

void GamePlayFrame(benchmark::State& state, bool frames, int width = 1280, int height = 720) {
    DrawnGamePlay run(frames, width, height);
    const long texturesBefore = run.gui().texturesCreated();
    const std::size_t allocationsBefore = AllocationCount();
    const FrameTimer loop;
    for (auto _ : state)
        run.Frame();
    // Read before the counters below, which allocate.
    const std::size_t allocations = AllocationCount() - allocationsBefore;
    const double n = static_cast<double>(state.iterations());
    ReportAgainstClearPresent(state, loop, run.screen());
    // The frame's time per million pixels: at 1920 x 1080 no more than at 1280 x 720.
    state.counters["ms_per_Mpixel"] =
        state.counters["frame_ms"] / (static_cast<double>(width) * height / 1e6);
    state.counters["framesShown"] = run.framesDrawn();
    state.counters["texturesMadePerFrame"] =
        static_cast<double>(run.gui().texturesCreated() - texturesBefore) / n;
    state.counters["allocationsPerFrame"] = static_cast<double>(allocations) / n;
}

}  // namespace

// A whole gameplay frame (the world's step and its drawing) with the banners on their frames.
static void BM_GamePlayFrameWithBannerFrames(benchmark::State& state) {
    GamePlayFrame(state, true);
}
BENCHMARK(BM_GamePlayFrameWithBannerFrames)->Unit(benchmark::kMillisecond);

// The same at 1920 x 1080, 2.25 times the pixels.
static void BM_GamePlayFrameWithBannerFrames1080p(benchmark::State& state) {
    GamePlayFrame(state, true, 1920, 1080);
}
BENCHMARK(BM_GamePlayFrameWithBannerFrames1080p)->Unit(benchmark::kMillisecond);

// The same with the frame painter off, for comparison.
static void BM_GamePlayFrameWithoutBannerFrames(benchmark::State& state) {
    GamePlayFrame(state, false);
}
BENCHMARK(BM_GamePlayFrameWithoutBannerFrames)->Unit(benchmark::kMillisecond);

// The immediate-mode pass alone once its textures exist: the frames and their labels drawn,
// the unused pictures swept. Nothing may be allocated and no texture made.
static void BM_BannerFramePass(benchmark::State& state) {
    DrawnGamePlay run(true);
    const long texturesBefore = run.gui().texturesCreated();
    const std::size_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        eng::GuiPass::Run(run.world(), run.gui());
        run.gui().EndFrame();
    }
    const std::size_t allocations = AllocationCount() - allocationsBefore;
    const double n = static_cast<double>(state.iterations());
    state.counters["framesShown"] = run.framesDrawn();
    state.counters["texturesMade"] =
        static_cast<double>(run.gui().texturesCreated() - texturesBefore);
    state.counters["allocationsPerPass"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_BannerFramePass);

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

// The median CPU milliseconds per million pixels of `frames` gameplay frames drawn at the
// given size, on a game booted for them.
double MsPerMpixel(int width, int height, int frames) {
    DrawnGamePlay run(true, width, height);
    const double seconds = MedianSeconds(frames, [&run] { run.Frame(); });
    return seconds * 1000.0 / (static_cast<double>(width) * height / 1e6);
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

// The time per pixel of the frame at 1920 x 1080 over that at 1280 x 720, in one figure
// ("perPixel1080pOver720p", at most 1): each iteration draws a block of frames at either size
// in turn, so a machine busy for a moment slows both alike; the counters are the medians.
static void BM_GamePlayFramePixelRatio(benchmark::State& state) {
    constexpr int kFrames = 200;
    std::vector<double> small, large, ratios;
    for (auto _ : state) {
        small.push_back(MsPerMpixel(1280, 720, kFrames));
        large.push_back(MsPerMpixel(1920, 1080, kFrames));
        ratios.push_back(large.back() / small.back());
    }
    state.counters["ms_per_Mpixel_720p"] = Median(small);
    state.counters["ms_per_Mpixel_1080p"] = Median(large);
    state.counters["perPixel1080pOver720p"] = Median(ratios);
}
BENCHMARK(BM_GamePlayFramePixelRatio)->Iterations(9)->Unit(benchmark::kMillisecond);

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

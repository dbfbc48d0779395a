#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "TextureCounter.h"

#include "app/render/FontCache.h"
#include "app/render/Renderer.h"
#include "app/session/GameSession.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/scene/Camera.h"

namespace {

// The gameplay scene as a player first sees it, drawn with the town's pictures at 1280 x 720
// by SDL's software renderer (the renderer of screenshots and of machines without a GPU).
class TownScreen {
public:
    TownScreen() {
        eng::Log::SetEcho(false);
        TTF_Init();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        fonts_ = std::make_unique<FontCache>();
        renderer_ = std::make_unique<Renderer>(sdl_, *fonts_);
        services_.audio = &audio_;
        session_ = std::make_unique<GameSession>(store_, services_);
        session_->world().SetScreenSize({1280, 720});
        session_->LoadFirstScene("GamePlay");
        // The town itself, without the objective's dialog over its middle.
        if (eng::GameObject* objective = session_->world().Find("ObjectivePanel"))
            objective->SetActive(false);
        for (int i = 0; i < 30; ++i)
            Frame();
    }
    ~TownScreen() {
        session_.reset();
        renderer_.reset();
        fonts_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
        TTF_Quit();
    }

    void Draw() {
        renderer_->Draw(session_->world());
        SDL_RenderPresent(sdl_);
    }
    void Frame() {
        session_->Step(1.0f / 60.0f);
        Draw();
    }
    eng::Camera* camera() {
        for (eng::Camera* c : session_->world().FindObjectsOfType<eng::Camera>()) {
            if (c->enabled())
                return c;
        }
        return nullptr;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<Renderer> renderer_;
    eng::MemoryPreferenceStore store_;
    eng::SilentAudioDevice audio_;
    eng::Services services_;
    std::unique_ptr<GameSession> session_;
};

// The resident memory of this process in MB (VmRSS of /proc/self/status).
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

void Report(benchmark::State& state, long texturesBefore) {
    state.counters["textures/frame"] = static_cast<double>(TexturesCreated() - texturesBefore) /
                                       static_cast<double>(state.iterations());
    state.counters["rss_MB"] = ResidentMegabytes();
}

// Drawing one frame of the town as it stands (the world does not move).
void BM_TownArtDraw(benchmark::State& state) {
    TownScreen town;
    const long before = TexturesCreated();
    for (auto _ : state)
        town.Draw();
    Report(state, before);
}
BENCHMARK(BM_TownArtDraw)->Unit(benchmark::kMillisecond);

// A whole frame: the world's step (cars, markers, interface) and its drawing.
void BM_TownArtFrame(benchmark::State& state) {
    TownScreen town;
    const long before = TexturesCreated();
    for (auto _ : state)
        town.Frame();
    Report(state, before);
}
BENCHMARK(BM_TownArtFrame)->Unit(benchmark::kMillisecond);

// The town seen through a camera turned 45 degrees (as at some bus stops): every picture is
// drawn as turned triangles instead of straight copies.
void BM_TownArtDrawTurned(benchmark::State& state) {
    TownScreen town;
    eng::Camera* camera = town.camera();
    if (camera)
        camera->yaw = 45.0f;
    town.Draw();
    const long before = TexturesCreated();
    for (auto _ : state)
        town.Draw();
    Report(state, before);
}
BENCHMARK(BM_TownArtDrawTurned)->Unit(benchmark::kMillisecond);

}  // namespace

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "ScreenReference.h"
#include "SoftwareScreen.h"
#include "TextureCounter.h"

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
    void Draw() { screen_.Draw(session_->world()); }
    void Frame() {
        session_->Step(1.0f / 60.0f);
        Draw();
    }
    eng::World& world() { return session_->world(); }
    SoftwareScreen& screen() { return screen_; }
    const TextureCache& textures() const { return screen_.renderer().textures(); }
    eng::Camera* camera() {
        for (eng::Camera* c : session_->world().FindObjectsOfType<eng::Camera>()) {
            if (c->enabled())
                return c;
        }
        return nullptr;
    }

private:
    SoftwareScreen screen_;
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

// Every texture made per frame (pictures and text), the pictures' among them, what the
// pictures' cache holds at the end, and the process's resident memory.
struct Counts {
    long all, art;
};
Counts Now(const TownScreen& town) {
    return {TexturesCreated(), town.textures().created()};
}
void Report(benchmark::State& state, const TownScreen& town, Counts before) {
    const double frames = static_cast<double>(state.iterations());
    const Counts after = Now(town);
    state.counters["textures/frame"] = static_cast<double>(after.all - before.all) / frames;
    state.counters["art/frame"] = static_cast<double>(after.art - before.art) / frames;
    state.counters["art_kept"] = static_cast<double>(town.textures().kept());
    state.counters["art_MB"] = static_cast<double>(town.textures().bytes()) / (1024.0 * 1024.0);
    state.counters["rss_MB"] = ResidentMegabytes();
}

// Drawing one frame of the town as it stands (the world does not move), beside SDL's clear
// and present of the same screen (xClearPresent).
void BM_TownArtDraw(benchmark::State& state) {
    TownScreen town;
    const Counts before = Now(town);
    const FrameTimer loop;
    for (auto _ : state)
        town.Draw();
    ReportAgainstClearPresent(state, loop, town.screen());
    Report(state, town, before);
}
BENCHMARK(BM_TownArtDraw)->Unit(benchmark::kMillisecond);

// A whole frame: the world's step (cars, markers, interface) and its drawing, beside SDL's
// clear and present of the same screen (xClearPresent).
void BM_TownArtFrame(benchmark::State& state) {
    TownScreen town;
    const Counts before = Now(town);
    const FrameTimer loop;
    for (auto _ : state)
        town.Frame();
    ReportAgainstClearPresent(state, loop, town.screen());
    Report(state, town, before);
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
    const Counts before = Now(town);
    for (auto _ : state)
        town.Draw();
    Report(state, town, before);
}
BENCHMARK(BM_TownArtDrawTurned)->Unit(benchmark::kMillisecond);

// Walking north along the middle road: the town scrolls under the camera by a fraction of a
// pixel each frame, so the rounding of every copy changes and new pictures come into sight.
// Textures are made when something is first seen at a size, never again for each frame.
void BM_TownArtScroll(benchmark::State& state) {
    TownScreen town;
    eng::GameObject* player = town.world().Find("PlayerCharacter");
    if (!player) {
        state.SkipWithError("no PlayerCharacter in the gameplay scene");
        return;
    }
    const eng::Vec2 start = player->position();
    const Counts before = Now(town);
    long step = 0;
    for (auto _ : state) {
        // Back and forth over 40 m at 0.37 m a frame, about 4.4 pixels.
        const float y = static_cast<float>(step++ % 216) * 0.37f;
        player->SetPosition({start.x, start.y + (y < 40.0f ? y : 80.0f - y)});
        town.Frame();
    }
    Report(state, town, before);
}
BENCHMARK(BM_TownArtScroll)->Unit(benchmark::kMillisecond);

}  // namespace

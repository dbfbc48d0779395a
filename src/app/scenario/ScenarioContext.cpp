#include "app/scenario/ScenarioContext.h"

#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioValues.h"
#include "game/CarManager.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

constexpr int kMaxStartFrames = 4;

eng::Services HeadlessServices(eng::AudioDevice* audio) {
    eng::Services services;
    services.audio = audio;
    // No browser and no process to end in a headless run: the request is logged instead.
    services.openUrl = [](const std::string& url) { eng::Log::Info("Open URL: " + url); };
    services.quit = [] { eng::Log::Info("Application quit requested"); };
    return services;
}

}  // namespace

ScenarioContext::ScenarioContext(eng::PreferenceStore& prefs, std::ostream& out, std::ostream& err)
    : prefs_(prefs),
      out_(out),
      err_(err),
      session_(std::make_unique<GameSession>(prefs, HeadlessServices(&audio_))) {}

ScenarioContext::~ScenarioContext() = default;

void ScenarioContext::NewRunIfStarted() {
    if (!started_)
        return;
    // As if the process quit: the old run ends (its objects and statics with it) before
    // the new one starts, and the new run's log starts empty.
    session_.reset();
    eng::Log::ClearLines();
    session_ = std::make_unique<GameSession>(prefs_, HeadlessServices(&audio_));
}

void ScenarioContext::StartWith(const std::string& scene) {
    NewRunIfStarted();
    started_ = true;
    for (const auto& [index, price] : priceOverrides_)
        CarManager::PriceOverrides()[index] = price;
    if (scene.empty()) {
        session_->Boot();
    } else {
        if (!world().resources().HasScene(scene))
            throw ScenarioAbort::CannotRun("no scene named " + ScenarioValues::Quote(scene));
        session_->LoadFirstScene(scene);
    }
    // Every object has started before the next line. An object starts in the frame after its
    // creation, so what the scene creates at its start (the car manager's cars) needs one
    // more frame of no time; a few are enough for any chain of such creations.
    size_t objects = 0;
    for (int i = 0; i < kMaxStartFrames && world().objects().size() != objects; ++i) {
        objects = world().objects().size();
        session_->Step(0.0f);
    }
}

void ScenarioContext::Relaunch() {
    started_ = true;
    StartWith("");
}

void ScenarioContext::RunFrames(long long count, float seconds) {
    for (long long i = 0; i < count; ++i)
        session_->Step(seconds);
}

void ScenarioContext::OverrideCarPrice(int carIndex, int price) {
    priceOverrides_[carIndex] = price;
    CarManager::PriceOverrides()[carIndex] = price;
}

VehicleEnterExitManager& ScenarioContext::Manager() {
    if (auto* m = world().FindObjectOfType<VehicleEnterExitManager>(/*includeHidden=*/true))
        return *m;
    throw ScenarioAbort::CannotRun("no VehicleEnterExitManager in the scene");
}

CarManager& ScenarioContext::Cars() {
    if (auto* m = world().FindObjectOfType<CarManager>(/*includeHidden=*/true))
        return *m;
    throw ScenarioAbort::CannotRun("no CarManager in the scene");
}

/*
 * Owns the game session a script plays and replaces it when the script starts the game again.
 * Screen size, car prices and field settings are kept here as well as in the live run, because a
 * new session knows nothing of them. StartWith puts them back before the first scene loads, so
 * that objects created by the load already see them.
 */
#include "app/scenario/ScenarioContext.h"

#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioValues.h"
#include "app/session/ServiceKit.h"
#include "game/CarManager.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

// `kit` must not be null, since the session is built on it at once. The initialisers follow the
// member order, which puts kit_ before session_; destruction runs the other way round.
ScenarioContext::ScenarioContext(eng::PreferenceStore& prefs, std::ostream& out, std::ostream& err,
                                 std::unique_ptr<ServiceKit> kit)
    : prefs_(prefs),
      out_(out),
      err_(err),
      kit_(std::move(kit)),
      session_(std::make_unique<GameSession>(prefs, *kit_)) {}

ScenarioContext::~ScenarioContext() = default;

// The first start keeps the session made by the constructor; only later starts replace it.
void ScenarioContext::NewRunIfStarted() {
    if (!started_)
        return;
    // As if the process quit: the old run ends (its objects and statics with it) before
    // the new one starts, and the new run's log starts empty.
    session_.reset();
    // Cleared after the old session is gone, so lines logged while it is torn down do not reach
    // the new run.
    eng::Log::ClearLines();
    session_ = std::make_unique<GameSession>(prefs_, *kit_);
}

void ScenarioContext::StartWith(const std::string& scene) {
    NewRunIfStarted();
    started_ = true;
    world().SetScreenSize(screen_);
    for (const auto& [index, price] : priceOverrides_)
        CarManager::PriceOverrides()[index] = price;
    // Replaces the new world's whole set, while the prices above are written entry by entry.
    world().fieldOverrides() = fieldOverrides_;
    if (scene.empty()) {
        session_->Boot();
    } else {
        if (!world().resources().HasScene(scene))
            throw ScenarioAbort::CannotRun("no scene named " + ScenarioValues::Quote(scene));
        session_->LoadFirstScene(scene);
    }
    // Every object has started before the next line.
    session_->Settle();
}

void ScenarioContext::SetScreenSize(eng::Vec2 size) {
    screen_ = size;
    world().SetScreenSize(size);
}

// Setting the flag first makes NewRunIfStarted replace even a session that was never booted.
void ScenarioContext::Relaunch() {
    started_ = true;
    StartWith("");
}

// A count of 0 or less steps nothing; 60 frames of kFrameSeconds make one second.
void ScenarioContext::RunFrames(long long count, float seconds) {
    for (long long i = 0; i < count; ++i)
        session_->Step(seconds);
}

void ScenarioContext::OverrideField(const std::string& type, const std::string& field,
                                    const std::string& value) {
    // Both names are checked before anything is stored, so a refused override changes neither this
    // run nor later ones.
    const eng::TypeInfo* info = eng::TypeRegistry::Instance().Find(type);
    if (!info)
        throw ScenarioAbort::CannotRun("no component type " + ScenarioValues::Quote(type));
    if (!info->fields.count(field))
        throw ScenarioAbort::CannotRun(ScenarioValues::Quote(type) + " has no setting " +
                                       ScenarioValues::Quote(field));
    fieldOverrides_.Set(type, field, value);
    world().fieldOverrides().Set(type, field, value);
}

void ScenarioContext::OverrideCarPrice(int carIndex, int price) {
    priceOverrides_[carIndex] = price;
    CarManager::PriceOverrides()[carIndex] = price;
}

// Hidden objects count too. The reference belongs to the current scene, so fetch it again after a
// relaunch instead of keeping it.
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

SimulatedOutside& ScenarioContext::Outside() {
    if (SimulatedOutside* outside = kit_->outside())
        return *outside;
    throw ScenarioAbort::CannotRun("this run has no simulated world outside the game");
}

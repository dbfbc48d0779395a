#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "app/scenario/CarCatalogue.h"
#include "app/scenario/NameResolver.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKit.h"
#include "platform/core/Math.h"
#include "platform/scene/FieldOverrides.h"

namespace eng {
class PreferenceStore;
class World;
}  // namespace eng
class CarManager;
struct SimulatedOutside;
class VehicleEnterExitManager;

// What the command groups of one scenario run share: the store, the output streams, the run
// of the game the script plays (started, relaunched and stepped here), and what a script set
// that holds across runs.
class ScenarioContext {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Every run of the script is played on `kit`'s services.
    ScenarioContext(eng::PreferenceStore& prefs, std::ostream& out, std::ostream& err,
                    std::unique_ptr<ServiceKit> kit);
    ~ScenarioContext();

    eng::PreferenceStore& prefs() { return prefs_; }
    std::ostream& out() { return out_; }
    std::ostream& err() { return err_; }
    GameSession& session() { return *session_; }
    eng::World& world() { return session_->world(); }
    NameResolver names() { return NameResolver(session_->world()); }
    CarCatalogue& catalogue() { return catalogue_; }
    ServiceKit& kit() { return *kit_; }
    // The kit's simulated world outside the game; cannot run without one.
    SimulatedOutside& Outside();

    // --- The run's lifecycle -------------------------------------------------------------
    // Starts the game (empty: the build's first scene), as a new process once it has started.
    void StartWith(const std::string& scene);
    // Always a new process, even when the script had not started the game yet.
    void Relaunch();
    void RunFrames(long long count, float seconds);
    // The size of the screen every run plays on (the `--window` size; 1280x720 by default).
    void SetScreenSize(eng::Vec2 size);
    eng::Vec2 screenSize() const { return screen_; }

    // --- What holds across runs -----------------------------------------------------------
    // The car's price from its next creation on, in this run and every later one.
    void OverrideCarPrice(int carIndex, int price);
    // A component setting from the next creation of the type on, in this run and every later
    // one. Unknown types and fields cannot run.
    void OverrideField(const std::string& type, const std::string& field, const std::string& value);

    // --- The scene's single objects (cannot run without them) ---------------------------
    VehicleEnterExitManager& Manager();
    CarManager& Cars();

private:
    void NewRunIfStarted();

    eng::PreferenceStore& prefs_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<ServiceKit> kit_;  // outlives every session
    std::unique_ptr<GameSession> session_;
    bool started_ = false;
    CarCatalogue catalogue_;
    std::map<int, int> priceOverrides_;   // installed again in every new run
    eng::FieldOverrides fieldOverrides_;  // likewise
    eng::Vec2 screen_{1280.0f, 720.0f};   // likewise
};

#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "app/CarCatalogue.h"
#include "app/GameSession.h"
#include "app/NameResolver.h"
#include "app/ScenarioCommandTable.h"
#include "app/ScenarioScript.h"
#include "platform/SilentAudioDevice.h"

namespace eng {
class PreferenceStore;
}
class CarManager;
class VehicleEnterExitManager;

// Plays a scenario script against one run of the game on a preference store, as a person
// would: starting the game, letting time pass, tapping and typing, moving the player, and
// checking what the screen and the store show.
//
// Run returns the exit status: 0 when every expectation held; 1 at the first expectation
// that failed, after printing "FAIL <file>:<line>: <the line> -- <what was found instead>" to
// `out`; 2 when a line cannot run, after printing "ERROR <file>:<line>: <the line> -- <why>"
// to `err`. Every line is checked (command known, argument count) before the first one runs.
class ScenarioRunner {
public:
    ScenarioRunner(eng::PreferenceStore& prefs, std::ostream& out, std::ostream& err);
    ~ScenarioRunner();

    int Run(const ScenarioScript& script, const std::string& file, bool verbose);

    // The run as the script left it (for tests that look further).
    GameSession& session() { return *session_; }
    const ScenarioCommandTable& commands() const { return table_; }

private:
    using Args = ScenarioCommandTable::Args;

    void AddCommands();
    int Report(const ScriptLine& line, const std::string& file, int code,
               const std::string& message);

    // --- Session and time --------------------------------------------------------------
    void NewRunIfStarted();
    void StartWith(const std::string& scene);  // empty: the build's first scene
    void Relaunch();
    void RunFrames(long long count, float seconds);

    // --- What the lines name ------------------------------------------------------------
    eng::World& world() { return session_->world(); }
    NameResolver names() { return NameResolver(session_->world()); }
    std::string Substitute(const std::string& arg);
    VehicleEnterExitManager& Manager();
    CarManager& Cars();

    // --- Player actions ------------------------------------------------------------------
    void SetPref(const Args& a);
    void SetCarPrice(const Args& a);
    void Tap(const std::string& name);
    void Type(const std::string& name, const std::string& text);
    void Toggle(const std::string& name, const std::string& state);
    void MoveTo(const std::string& target);
    void VehicleSpeed(const std::string& speed);

    // --- Expectations ---------------------------------------------------------------------
    void ExpectShown(const std::string& name, bool shown);
    void ExpectText(const std::string& name, const std::string& text, bool prefixOnly);
    void ExpectInteractable(const std::string& name, bool interactable);
    void ExpectFill(const std::string& name, const std::string& value);
    void ExpectPref(const Args& a);
    void ExpectNoPref(const std::string& key);
    void ExpectScene(const std::string& name);
    void ExpectTimeScale(const std::string& value);
    void ExpectDriving(const std::string& answer);
    void ExpectCar(const std::string& index, const std::string& place);
    void ExpectMarker(const std::string& index, const std::string& state);
    void ExpectLog(const std::string& text, bool present);

    eng::PreferenceStore& prefs_;
    std::ostream& out_;
    std::ostream& err_;
    // Keeps volumes and clip lengths as a real device would; outlives the session.
    eng::SilentAudioDevice audio_;
    std::unique_ptr<GameSession> session_;
    bool started_ = false;
    ScenarioCommandTable table_;
    CarCatalogue catalogue_;
    std::map<int, int> priceOverrides_;  // installed again in every new run
};

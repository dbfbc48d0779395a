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
#include "platform/audio/SilentAudioDevice.h"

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
//
// Readings of the language that a line's words leave open:
// - A name that only hidden objects carry means the first of them, and the command decides:
//   tap, type and toggle fail (1) on it; expect-text, expect-text-starts, expect-fill and
//   expect-interactable read the widget's value, shown or not (visibility has its own
//   commands, and a failure names the hidden parent).
// - expect-pref float holds within 0.0001 of VALUE (one part in a million for large values):
//   the store keeps single-precision floats, mostly computed by the game. The TYPE must be the
//   stored one: an int key read as float fails, and so on.
// - expect-time-scale holds within 0.0001, as expect-fill does.
// - vehicle-speed while the character is on foot fails (1, "on foot"): the line is sound and
//   the game is not in the state the script expected. Without an enter/exit manager in the
//   scene it cannot run (2).
// - set-car-price holds from the car's next creation on, in this run and after a relaunch; a
//   car already alive keeps its price (a note says so on `err`).
// - wait rounds to whole frames of 1/60 s.
// - A document the game cannot load (the script's load-scene or a load the game queues) stops
//   the run with exit 2 and the document's message.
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

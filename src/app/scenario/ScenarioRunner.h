#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/scenario/ScenarioCommandTable.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioScript.h"

namespace eng {
class PreferenceStore;
}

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
//
// The runner is the core: it checks and runs the lines and reports their outcome. What the
// commands do lives in groups (RunCommands, StoreCommands, WidgetCommands, GameCommands, ...)
// that share one ScenarioContext: the store, the streams and the run of the game.
//
// Adding a group of commands:
//   1. Write app/scenario/<Name>Commands.h/.cpp: a class with
//      `static void Add(ScenarioCommandTable& table, ScenarioContext& run)`.
//   2. In Add, one `table.Add("name", {"PARAM", "[OPTIONAL]"}, handler)` per command.
//   3. A handler reads its words with ScenarioArgs and reaches the game through `run`.
//   4. It throws ScenarioAbort::Failed (exit 1) or ScenarioAbort::CannotRun (exit 2).
//   5. Add one line to ScenarioCommandGroups::AddAll; this core stays as it is.
class ScenarioRunner {
public:
    // Headless services unless a kit is given (a test's, with services of its own).
    ScenarioRunner(eng::PreferenceStore& prefs, std::ostream& out, std::ostream& err,
                   std::unique_ptr<ServiceKit> kit = nullptr);
    ~ScenarioRunner();

    int Run(const ScenarioScript& script, const std::string& file, bool verbose);
    // Every run of the script plays on a screen of this size (default 1280x720).
    void SetScreenSize(int width, int height) {
        context_.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    }

    // The run as the script left it (for tests that look further).
    GameSession& session() { return context_.session(); }
    const ScenarioCommandTable& commands() const { return table_; }

private:
    int Report(const ScriptLine& line, const std::string& file, int code,
               const std::string& message);
    // What the developer overlay shows, after a failed expectation about ads (--verbose).
    void ReportAds();
    // A line's word with its car references ({car:N}) replaced by the car's name.
    std::string Substitute(const std::string& arg);

    ScenarioContext context_;
    ScenarioCommandTable table_;
};

/*
 * Prepares a run without a window and returns its exit code. The options become a script, loaded
 * from a file or composed as a short text, and a preference store, kept in memory or opened from a
 * database file. ScenarioRunner then plays the script against that store. A script or store that
 * cannot be opened gives code 2 before any runner exists.
 */
#include "app/HeadlessMain.h"

#include <iostream>
#include <memory>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/ScenarioValues.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"

int RunHeadless(const HeadlessOptions& options) {
    return RunHeadless(options, std::cout, std::cerr);
}

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    eng::Log::ClearLines();

    // A smoke run is the script that starts the game and lets it run.
    std::string file = "<smoke run>";
    std::optional<ScenarioScript> script;
    if (!options.scenario.empty()) {
        file = options.scenario;
        script = ScenarioScript::Load(options.scenario);
        if (!script) {
            err << "ERROR " << file << ": cannot read the scenario file" << std::endl;
            return 2;
        }
    } else {
        // Quoting keeps a scene name with spaces as one word. With no scene and 60 frames the text
        // is "boot", then "frames 60".
        const std::string start =
            options.scene.empty() ? "boot" : "load-scene " + ScenarioValues::Quote(options.scene);
        script = ScenarioScript::FromText(start + "\nframes " + std::to_string(options.frames));
    }

    // Declared before the runner, which gets a reference to it, so the store is destroyed after
    // the runner.
    std::unique_ptr<eng::PreferenceStore> store;
    if (options.prefs.empty()) {
        store = std::make_unique<eng::MemoryPreferenceStore>();
    } else {
        std::string message;
        store = eng::SqlitePreferenceStore::Open(options.prefs, &message);
        if (!store) {
            err << "ERROR " << options.prefs << ": " << message << std::endl;
            return 2;
        }
    }

    ScenarioRunner runner(*store, out, err);
    return runner.Run(*script, file, options.verbose);
}

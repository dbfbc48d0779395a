#pragma once

#include <iosfwd>
#include <string>

#include "app/session/FrameworkOptions.h"

// What `dealer --headless` was asked to do.
struct HeadlessOptions {
    std::string scenario;
    std::string prefs;
    bool verbose = false;
    int frames = 0;
    std::string scene;
    int width = 1280;  // with height: the screen a scenario plays on (its screenshots' size)
    int height = 720;
    int bot = 0;  // trade cycles for the trade bot to play; 0: no bot
    // The bot plays from the first scene with every advertisement switch on (AdSwitches),
    // dealing with the ads as they come.
    bool botAds = false;
    FrameworkOptions framework;
};

// Runs the game without a window, on the virtual clock; the process exit status.
// With a scenario: plays it (see ScenarioRunner). Without: a smoke run that boots (or starts
// with `scene`), runs `frames` frames of 1/60 s and exits 0. The store is the SQLite file
// `prefs`, or a fresh in-memory one when none is given.
// With `bot` > 0: the trade bot plays that many cycles in the gameplay scene (or `scene`),
// one line per cycle and a final line on `out`; when the town is sold out it starts a new
// career (a line says so) and goes on. Exit 0 when every cycle held (or it stopped because no
// car was affordable), 1 at the first broken expectation, 2 when it cannot start. With
// `botAds` it boots from the first scene instead, every advertisement switch on.
// Any run whose store failed to save (a full disk, say) exits 1 with a line naming the
// failure, after playing on as the game does.
int RunHeadless(const HeadlessOptions& options);
// The same, writing results to `out` and errors to `err`.
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

#pragma once

class ScenarioCommandTable;
class ScenarioContext;

// What the player sees: `screenshot FILE` writes the run's current frame as a PNG (drawn
// with no window as the desktop draws it, at the run's screen size), and
// `expect-on-screen NAME` holds when the named widget, shape or marker is shown, inside the
// window and not covered by an opaque widget drawn above it.
class ScreenCommands {
public:
    static void Add(ScenarioCommandTable& table, ScenarioContext& run);
};

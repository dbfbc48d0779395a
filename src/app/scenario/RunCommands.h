#pragma once

class ScenarioCommandTable;
class ScenarioContext;

// Starting the game and letting time pass, and what the run as a whole shows: boot,
// load-scene, relaunch, wait, frames, expect-scene, expect-time-scale, expect-log and
// expect-no-log.
class RunCommands {
public:
    static void Add(ScenarioCommandTable& table, ScenarioContext& run);
};

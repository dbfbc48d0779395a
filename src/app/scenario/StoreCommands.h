#pragma once

class ScenarioCommandTable;
class ScenarioContext;

// Writing and checking the preference store: set-pref, expect-pref and expect-no-pref.
class StoreCommands {
public:
    static void Add(ScenarioCommandTable& table, ScenarioContext& run);
};

#pragma once

class ScenarioCommandTable;
class ScenarioContext;

// The list of every group of scenario commands; one line per group.
class ScenarioCommandGroups {
public:
    static void AddAll(ScenarioCommandTable& table, ScenarioContext& run);
};

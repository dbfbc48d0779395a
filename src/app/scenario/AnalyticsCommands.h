#pragma once

class AnalyticsServices;
class ScenarioCommandTable;
class ScenarioContext;

// Checking the analytics events of the run and making a back end fail: expect-event,
// expect-event-count, expect-no-event and analytics-fails.
class AnalyticsCommands {
public:
    static void Add(ScenarioCommandTable& table, ScenarioContext& run);
};

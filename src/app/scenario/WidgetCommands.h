#pragma once

class ScenarioCommandTable;
class ScenarioContext;

// The player's hands and eyes on the interface: tap, type, toggle, expect-visible,
// expect-hidden, expect-text, expect-text-starts, expect-interactable,
// expect-not-interactable and expect-fill.
class WidgetCommands {
public:
    static void Add(ScenarioCommandTable& table, ScenarioContext& run);
};

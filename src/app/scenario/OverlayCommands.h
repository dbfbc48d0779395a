#pragma once

class ScenarioCommandTable;
class ScenarioContext;

// The developer overlay in a script: `overlay open|close`. Its pages are widgets, read and
// tapped with the widget commands by their names (OverlayWhyNot, OverlaySlot-interstitial,
// OverlayTab-Actions, OverlayFill-interstitial, ...).
class OverlayCommands {
public:
    static void Add(ScenarioCommandTable& table, ScenarioContext& run);
};

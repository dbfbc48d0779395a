#pragma once

class ScenarioCommandTable;
class ScenarioContext;

// The advertisement framework and what of the world outside the game OutsideCommands leaves:
// internet, focus, set-field, ad-fill, ad-latency, ad-show-fails, ad-paid, expect-ad-requests,
// expect-ad-shows and expect-flag.
class AdCommands {
public:
    static void Add(ScenarioCommandTable& table, ScenarioContext& run);
};

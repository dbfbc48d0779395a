#pragma once

class ScenarioCommandTable;
class ScenarioContext;

// Cross promotion and the rating prompt: installed (an app on the device from now on),
// prompt-rate (the controller's rating prompt) and expect-opened (an address the game asked
// to open in this run).
class PromoCommands {
public:
    static void Add(ScenarioCommandTable& table, ScenarioContext& run);
};

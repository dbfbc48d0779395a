#pragma once

class ScenarioCommandTable;
class ScenarioContext;

// The town: its cars, the player's body and the vehicles. set-car-price, move-to, move-away,
// vehicle-speed, expect-driving, expect-car, expect-near, expect-look and expect-marker.
class GameCommands {
public:
    static void Add(ScenarioCommandTable& table, ScenarioContext& run);
};

#pragma once

class ScenarioCommandTable;
class ScenarioContext;

// The world outside the game: what the operating system reports of the network, the device
// and its low-memory warning, and the remote configuration server. Each line holds from then
// on, across relaunches, until another line changes it.
//   network online|offline
//   device os TEXT | device memory MB | device graphics MB | device battery PERCENT|none
//   low-memory
//   remote KEY VALUE
//   remote-fetch success|error|throttled|pending
class OutsideCommands {
public:
    static void Add(ScenarioCommandTable& table, ScenarioContext& run);
};

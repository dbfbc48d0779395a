#pragma once

class ScenarioCommandTable;
class ScenarioContext;

// The advertisement framework and the world outside the game: network, internet, device,
// low-memory, focus, remote, remote-fetch, set-field, ad-fill, ad-latency, ad-show-fails,
// ad-paid, expect-ad-requests, expect-ad-shows and expect-flag.
class AdCommands {
public:
    static void Add(ScenarioCommandTable& table, ScenarioContext& run);
};

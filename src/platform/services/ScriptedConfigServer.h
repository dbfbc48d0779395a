#pragma once

#include <memory>
#include <string>

#include "platform/services/RemoteConfigServer.h"
#include "platform/services/RunService.h"

namespace eng {

class World;

// What the scripted remote server holds and how its fetches end. Owned by whoever sets up
// headless runs and kept across relaunches: a change holds for the fetches after it.
struct RemoteServerScript {
    enum class Outcome { Success, Error, Throttled, Pending };
    Outcome outcome = Outcome::Success;
    RemoteDocument::Entries entries;  // empty by default
    double latencySeconds = 0.5;      // real time until a fetch is answered
    double throttleSeconds = 3600.0;  // how long a throttled answer refuses fetches

    // Sets KEY = VALUE, in place when the key is held, else at the end.
    void Set(const std::string& key, const std::string& value);
};

// A remote server for headless runs: answers each fetch after the script's latency of the
// world's real time, in the frame that reaches it, as the script then says. It answers in the
// world it is attached to (a run of the game).
class ScriptedConfigServer : public RemoteConfigServer, public RunService {
public:
    // Detached: the service kit attaches it to each run's world.
    explicit ScriptedConfigServer(const RemoteServerScript& script) : script_(script) {}
    // Attached to `world` at once.
    ScriptedConfigServer(World& world, const RemoteServerScript& script);

    // A fresh start: no fetch counted, none under way.
    void Attach(World& world) override;
    void Detach() override;

    void Fetch(Callback done) override;
    std::string Describe() const override { return "the scripted remote server"; }
    // Fetches asked for in this run.
    int fetchCount() const { return fetches_; }

private:
    World* world_ = nullptr;
    const RemoteServerScript& script_;
    int fetches_ = 0;
    std::shared_ptr<bool> alive_;
};

}  // namespace eng

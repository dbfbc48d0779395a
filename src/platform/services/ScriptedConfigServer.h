#pragma once

#include <memory>
#include <string>

#include "platform/services/RemoteConfigServer.h"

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
// world's real time, in the frame that reaches it, as the script then says.
class ScriptedConfigServer : public RemoteConfigServer {
public:
    ScriptedConfigServer(World& world, const RemoteServerScript& script);
    ~ScriptedConfigServer() override;

    void Fetch(Callback done) override;
    std::string Describe() const override { return "the scripted remote server"; }
    int fetchCount() const { return fetches_; }

private:
    World& world_;
    const RemoteServerScript& script_;
    int fetches_ = 0;
    std::shared_ptr<bool> alive_;
};

}  // namespace eng

#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services/HttpClient.h"
#include "platform/services/RunService.h"

namespace eng {

class World;

// What the simulated network does with requests: one rule for every address, and rules for
// single addresses that take precedence. Owned by whoever sets up headless runs; it outlives
// the clients that read it, so a changed rule holds for the requests sent after it.
struct HttpScript {
    enum class Behaviour {
        Answer,       // answers at once with `status`, `body` and `headers`
        Fail,         // fails at once with a network error
        NeverAnswer,  // times out after the request's timeout
    };
    struct Rule {
        Behaviour behaviour = Behaviour::Answer;
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    };
    Rule fallback;
    std::map<std::string, Rule> byUrl;

    const Rule& For(const std::string& url) const;
};

// A scripted HTTP client for headless runs, deterministic on the world's clocks: an answer
// "at once" arrives in the next frame's dispatcher drain, a time-out falls due in the frame
// that reaches the request's timeout in real time. Bodies over the cap are answered TooLarge
// as the real client does. It works in the world it is attached to (a run of the game).
class SimulatedHttpClient : public HttpClient, public RunService {
public:
    // Detached: the service kit attaches it to each run's world.
    explicit SimulatedHttpClient(const HttpScript& script) : script_(script) {}
    // Attached to `world` at once.
    SimulatedHttpClient(World& world, const HttpScript& script);

    // A fresh start in the world: no requests seen, nothing under way.
    void Attach(World& world) override;
    void Detach() override;

    // Every request sent in this run, in order (addresses refused before sending are left
    // out).
    const std::vector<HttpRequest>& requests() const { return requests_; }

protected:
    void Begin(HttpRequest request, Callback done) override;

private:
    World* world_ = nullptr;
    const HttpScript& script_;
    std::vector<HttpRequest> requests_;
};

}  // namespace eng

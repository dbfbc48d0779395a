#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/RemoteConfigServer.h"
#include "platform/services/RemoteDocument.h"
#include "platform/services/RemoteValue.h"
#include "platform/services/RunService.h"

namespace eng {

class PreferenceStore;
class RemoteConfigServer;
class World;

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

// The state of the last fetch. Times are seconds of the world's real time in this run.
struct RemoteConfigInfo {
    // Before the first fetch: Failure with reason Invalid.
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    double throttledEndTime = 0.0;  // fetches fail as throttled until then
    double fetchTime = -1.0;        // the last successful fetch; -1 before one
};

// How the fetch task ended: Completed for a success or a pending fetch, Faulted for a
// failure (its error text says why). This client never cancels a fetch, so Cancelled only
// exists for callers that handle every state of a task.
struct FetchTask {
    enum class State { Completed, Faulted, Cancelled };
    State state = State::Completed;
    std::string error;
    bool IsCompleted() const { return state == State::Completed; }
    bool IsFaulted() const { return state == State::Faulted; }
    bool IsCanceled() const { return state == State::Cancelled; }
};

using RemoteValues = std::vector<std::pair<std::string, RemoteValue>>;

// The remote configuration client. A fetch takes the server's entries into a fetched set;
// activation makes the fetched set the active one, which every read sees and which is kept
// in the preference store (kActiveValuesKey), so the next run starts with what this run
// activated. Every continuation runs on the main thread in a later dispatcher drain, never
// inside the call: in particular activation completes after the continuation that started it
// has returned, so reads made there still see the values active before.
// The client works in the world it is attached to (a run of the game); each attachment is a
// fresh start as a new process makes: no fetch made yet, the active values read back from the
// store of the world's services.
class RemoteConfig : public RunService {
public:
    // The reserved preference key that holds the active values (a JSON object of texts).
    static constexpr const char* kActiveValuesKey = "__RemoteConfig.ActiveValues";

    // Detached: the service kit attaches it to each run's world.
    explicit RemoteConfig(RemoteConfigServer& server);
    // Attached to `world` at once, on this store instead of the world's.
    RemoteConfig(World& world, PreferenceStore& store, RemoteConfigServer& server);
    ~RemoteConfig() override;
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    void Attach(World& world) override;
    void Detach() override;

    // --- Settings ---------------------------------------------------------------------
    // The least time between two fetches that reach the server; one asked for sooner fails
    // as throttled until the interval has passed. 0 by default (no such throttling).
    void SetMinimumFetchInterval(double seconds) { minimumFetchInterval_ = seconds; }
    double minimumFetchInterval() const { return minimumFetchInterval_; }

    // --- Fetch and activation -----------------------------------------------------------
    using FetchCallback = std::function<void(const FetchTask&)>;
    // Fetches unless the last successful fetch is younger than `cacheExpirationSeconds`
    // (then the fetched set stands and the fetch succeeds at once). A fetch while the server
    // still throttles, or within the minimum interval, fails as throttled; one asked for while
    // another is under way ends at once as pending. A server error, a malformed or oversized
    // document ends as a failure with reason Error and a log line naming the source. Between
    // runs nothing is fetched and `done` never runs.
    void FetchAsync(double cacheExpirationSeconds, FetchCallback done);
    // Makes the fetched set active; `done` hears whether anything new was activated.
    void ActivateAsync(std::function<void(bool)> done = {});
    bool fetchInFlight() const { return fetchInFlight_; }

    // --- Active values ------------------------------------------------------------------
    // In the order the server published them.
    RemoteValues AllValues() const;
    // A key the active set does not hold reads as an absent value (false).
    RemoteValue GetValue(const std::string& key) const;
    const RemoteConfigInfo& Info() const { return info_; }

private:
    void Finish(const RemoteServerAnswer& answer, FetchCallback done);
    void Answer(FetchTask task, FetchCallback done);
    void LoadActive();
    void SaveActive();
    double Now() const;

    World* world_ = nullptr;
    PreferenceStore* store_ = nullptr;  // null: the active values are not kept
    PreferenceStore* fixedStore_ = nullptr;
    RemoteConfigServer& server_;
    RemoteDocument::Entries active_;
    std::optional<RemoteDocument::Entries> fetched_;  // fetched, not yet activated
    RemoteConfigInfo info_;
    double minimumFetchInterval_ = 0.0;
    double lastServerFetch_ = -1.0;
    bool fetchInFlight_ = false;
    std::shared_ptr<bool> alive_;  // answers reaching an ended run are dropped
};

}  // namespace eng

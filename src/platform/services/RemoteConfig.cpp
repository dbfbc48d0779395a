/*
 * Keeps remote values in two stages: a successful fetch fills fetched_, and activation moves that
 * set into active_, which the getters read and the store keeps. FetchAsync either answers from its
 * own state or asks the server, whose answer comes back through Finish. Work that completes later
 * holds a weak reference to alive_, which Attach renews and Detach drops, so nothing from an ended
 * run touches the current one. Attach must come before a fetch or an activation; without a world
 * both do nothing lasting.
 */
#include "platform/services/RemoteConfig.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

namespace eng {
namespace {
std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", t);  // no locale: always a point
    return text;
}
}  // namespace

RemoteConfig::RemoteConfig(RemoteConfigServer& server) : server_(server) {}

RemoteConfig::RemoteConfig(World& world, PreferenceStore& store, RemoteConfigServer& server)
    : fixedStore_(&store), server_(server) {
    Attach(world);
}

RemoteConfig::~RemoteConfig() = default;

void RemoteConfig::Attach(World& world) {
    world_ = &world;
    // A store given at construction wins over the world's services in every attachment.
    store_ = fixedStore_ ? fixedStore_ : world.services().prefs;
    // Replacing the token expires callbacks of an earlier attachment even when Detach was not
    // called in between.
    alive_ = std::make_shared<bool>(true);
    fetched_.reset();
    info_ = {};
    lastServerFetch_ = -1.0;
    fetchInFlight_ = false;
    LoadActive();
}

// The active values stay readable after this; only pending callbacks are cut off.
void RemoteConfig::Detach() {
    world_ = nullptr;
    alive_.reset();
}

// Needs an attached world, so callers check world_ or the token first.
double RemoteConfig::Now() const {
    return world_->clock().realTime;
}

void RemoteConfig::FetchAsync(double cacheExpirationSeconds, FetchCallback done) {
    if (!world_) {
        Log::Warning("Remote configuration fetch dropped: no run is under way");
        return;
    }
    const double now = Now();
    if (fetchInFlight_) {
        info_.lastFetchStatus = LastFetchStatus::Pending;
        Answer({}, std::move(done));
        return;
    }
    // With a fetch at 100 s and an expiration of 3600 s, a call at 200 s succeeds without the
    // server. An expiration of 0 never counts as fresh.
    if (info_.fetchTime >= 0.0 && now - info_.fetchTime < cacheExpirationSeconds) {
        info_.lastFetchStatus = LastFetchStatus::Success;  // the fetched set is fresh enough
        Answer({}, std::move(done));
        return;
    }
    // The interval runs from the last request sent, failed ones included. With a request at 100 s
    // and an interval of 60 s, a call at 130 s is refused until 160 s; max keeps a later end that
    // the server has set.
    if (minimumFetchInterval_ > 0.0 && lastServerFetch_ >= 0.0 &&
        now < lastServerFetch_ + minimumFetchInterval_)
        info_.throttledEndTime =
            std::max(info_.throttledEndTime, lastServerFetch_ + minimumFetchInterval_);
    if (now < info_.throttledEndTime) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        Answer({FetchTask::State::Faulted,
                "fetching is throttled until " + Seconds(info_.throttledEndTime)},
               std::move(done));
        return;
    }
    // Both are set before the server is asked, so a further call already finds this fetch under
    // way.
    lastServerFetch_ = now;
    fetchInFlight_ = true;
    server_.Fetch([alive = std::weak_ptr<bool>(alive_), this,
                   done = std::move(done)](RemoteServerAnswer answer) mutable {
        // The token is checked before this object is touched; in an ended run, done is dropped
        // unrun.
        if (alive.lock())
            Finish(answer, std::move(done));
    });
}

// Clears the in-flight flag before done runs, so done may ask for another fetch. A failure leaves
// fetched_ and fetchTime alone, and an earlier set can still be activated.
void RemoteConfig::Finish(const RemoteServerAnswer& answer, FetchCallback done) {
    fetchInFlight_ = false;
    FetchTask task;
    switch (answer.kind) {
        case RemoteServerAnswer::Kind::Values:
            fetched_ = answer.entries;
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.fetchTime = Now();
            break;
        case RemoteServerAnswer::Kind::Error:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
            task = {FetchTask::State::Faulted, answer.error};
            Log::Warning("Remote configuration fetch from " + server_.Describe() +
                         " failed: " + answer.error);
            break;
        case RemoteServerAnswer::Kind::Throttled:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            // A negative wait counts as zero. A wait of 60 s received at 50 s blocks fetches until
            // 110 s.
            info_.throttledEndTime = Now() + std::max(0.0, answer.retryAfterSeconds);
            task = {FetchTask::State::Faulted, server_.Describe() + " throttles fetches until " +
                                                   Seconds(info_.throttledEndTime)};
            break;
        case RemoteServerAnswer::Kind::Pending:
            info_.lastFetchStatus = LastFetchStatus::Pending;
            break;
    }
    if (done)
        done(task);
}

// Posts the result instead of calling done directly, which keeps done from running inside
// FetchAsync.
void RemoteConfig::Answer(FetchTask task, FetchCallback done) {
    world_->dispatcher().Post(
        [alive = std::weak_ptr<bool>(alive_), task = std::move(task), done = std::move(done)]() {
            if (alive.lock() && done)
                done(task);
        });
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    if (!world_)
        return;
    world_->dispatcher().Post(
        [alive = std::weak_ptr<bool>(alive_), this, done = std::move(done)]() {
            if (!alive.lock())
                return;
            // Read when the posted work runs, so a fetch that finishes after the call but before
            // that moment is included. An empty document still counts as activated.
            const bool activated = fetched_.has_value();
            if (activated) {
                active_ = std::move(*fetched_);
                // A moved-from optional still holds a value; without the reset, the next
                // activation would report true and replace the active set with what the move left.
                fetched_.reset();
                SaveActive();
            }
            if (done)
                done(activated);
        });
}

RemoteValues RemoteConfig::AllValues() const {
    RemoteValues out;
    out.reserve(active_.size());
    for (const auto& [key, text] : active_)
        out.emplace_back(key, RemoteValue(text));
    return out;
}

RemoteValue RemoteConfig::GetValue(const std::string& key) const {
    for (const auto& [k, text] : active_) {
        if (k == key)
            return RemoteValue(text);
    }
    return {};
}

void RemoteConfig::LoadActive() {
    active_.clear();
    const std::string stored = store_ ? store_->GetString(kActiveValuesKey) : std::string();
    if (stored.empty())
        return;
    // Damaged stored text must not stop the run from starting, so it is logged and the active set
    // stays empty. The larger stored limit applies because Write may lengthen a document that was
    // accepted at fetch time.
    try {
        active_ = RemoteDocument::Parse(stored, "the stored remote configuration",
                                        RemoteDocument::kMaxStoredBytes);
    } catch (const std::exception& e) {
        Log::Warning(std::string("Starting without remote values: ") + e.what());
        active_.clear();
    }
}

void RemoteConfig::SaveActive() {
    if (!store_)
        return;
    const std::string stored = RemoteDocument::Write(active_);
    // Never the case for a document the fetch accepted (see kMaxStoredBytes); were it so,
    // the next start would refuse what it reads.
    if (stored.size() > RemoteDocument::kMaxStoredBytes) {
        Log::Error("Remote configuration: the active values take " + std::to_string(stored.size()) +
                   " bytes stored, more than " + std::to_string(RemoteDocument::kMaxStoredBytes) +
                   "; they are not kept");
        // The store keeps its earlier text, while this run goes on with the new values.
        return;
    }
    store_->SetString(kActiveValuesKey, stored);
}

}  // namespace eng

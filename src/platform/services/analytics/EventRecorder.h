#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/analytics/AnalyticsEvent.h"

namespace eng {

class EventLog;

// Stamps each sent event with the install's and the run's ids, a sequence number, the run's
// real time and the wall clock, and hands it to the event log and, when asked (scenario checks, the
// developer overlay), to a list of this run's events. Safe from any thread: paid-impression events
// are sent from the advertisement network's thread.
class EventRecorder {
public:
    // `now` gives the run's real time in seconds (the world's real clock). The install id
    // stays empty until NewRun gives one.
    EventRecorder(std::string run, std::function<double()> now);

    void SetLog(EventLog* log);
    // A new run of the game (the first, or a relaunch): a new run id, counting from 1, on
    // the install `install`.
    void NewRun(std::string run, std::string install);
    void KeepInMemory(bool keep);

    void Record(const std::string& backend, const std::string& name,
                std::vector<AnalyticsParam> params);

    // This run's events (since KeepInMemory(true) and the last NewRun), oldest first.
    std::vector<AnalyticsEvent> Events() const;
    // The last kRecent events of this run, oldest first; kept whether or not the run keeps
    // its events in memory (the developer overlay's stream).
    static constexpr size_t kRecent = 50;
    std::vector<AnalyticsEvent> Recent() const;
    std::string run() const;
    std::string install() const;

private:
    std::string run_;
    std::string install_;
    std::function<double()> now_;
    mutable std::mutex mutex_;
    std::uint64_t seq_ = 0;
    EventLog* log_ = nullptr;
    bool keep_ = false;
    std::vector<AnalyticsEvent> events_;
    std::vector<AnalyticsEvent> recent_;  // a ring once full; recentNext_ is the oldest
    std::size_t recentNext_ = 0;
};

}  // namespace eng

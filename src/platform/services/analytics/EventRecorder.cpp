/*
 * Builds a complete event from a back end's name and parameters and passes it on to the log, the
 * optional full list and a ring of recent events. One mutex guards the ids, the counter and both
 * lists, so an event's run id and sequence number belong together even when another thread starts
 * a new run.
 */
#include "platform/services/analytics/EventRecorder.h"

#include <chrono>

#include "platform/services/analytics/EventLog.h"

namespace eng {

EventRecorder::EventRecorder(std::string run, std::function<double()> now)
    : run_(std::move(run)), now_(std::move(now)) {}

// The log is not owned. Record appends while holding the same mutex, so once this returns no event
// goes to the previous log any more.
void EventRecorder::SetLog(EventLog* log) {
    std::lock_guard lock(mutex_);
    log_ = log;
}

// Ids, counter and lists change under one lock, so no event pairs the new run with an old number.
// The log and the keep setting carry over.
void EventRecorder::NewRun(std::string run, std::string install) {
    std::lock_guard lock(mutex_);
    run_ = std::move(run);
    install_ = std::move(install);
    seq_ = 0;
    events_.clear();
    recent_.clear();
    recentNext_ = 0;
}

std::string EventRecorder::run() const {
    std::lock_guard lock(mutex_);
    return run_;
}

std::string EventRecorder::install() const {
    std::lock_guard lock(mutex_);
    return install_;
}

void EventRecorder::KeepInMemory(bool keep) {
    std::lock_guard lock(mutex_);
    keep_ = keep;
}

void EventRecorder::Record(const std::string& backend, const std::string& name,
                           std::vector<AnalyticsParam> params) {
    AnalyticsEvent event;
    event.backend = backend;
    event.name = name;
    event.params = std::move(params);
    event.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    // Held until the event is in the log's queue, so events are logged in the order of their
    // numbers. The wall time is taken before it, so with several threads it may run slightly
    // against that order.
    std::lock_guard lock(mutex_);
    event.install = install_;
    event.run = run_;
    event.seq = ++seq_;
    // Called with the mutex held, so the clock function must not call back into this recorder.
    event.time = now_ ? now_() : 0.0;
    if (keep_)
        events_.push_back(event);
    // A ring of slots assigned in turn: a copy into a used slot reuses its strings' room.
    if (recent_.size() < kRecent)
        recent_.push_back(event);
    else
        recent_[recentNext_] = event;
    // The 50th event brings this back to 0, the oldest slot; the 51st overwrites slot 0 and leaves
    // it at 1.
    recentNext_ = (recentNext_ + 1) % kRecent;
    if (log_)
        log_->Append(std::move(event));
}

std::vector<AnalyticsEvent> EventRecorder::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<AnalyticsEvent> EventRecorder::Recent() const {
    std::lock_guard lock(mutex_);
    if (recent_.size() < kRecent)
        return recent_;
    // Joins the two halves of the full ring: after 51 events, slots 1 to 49 come first and then
    // slot 0.
    std::vector<AnalyticsEvent> oldestFirst(
        recent_.begin() + static_cast<std::ptrdiff_t>(recentNext_), recent_.end());
    oldestFirst.insert(oldestFirst.end(), recent_.begin(),
                       recent_.begin() + static_cast<std::ptrdiff_t>(recentNext_));
    return oldestFirst;
}

}  // namespace eng

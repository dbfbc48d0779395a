/*
 * Keeps steps in a map ordered by due time and then by scheduling number, and runs the due ones
 * once per frame. The lock is held only to touch the map and the time, so a running step may call
 * After or Deliver itself.
 */
#include "platform/services/adnetwork/AdScheduler.h"

#include <algorithm>

#include "platform/time/Clock.h"

namespace eng::adnet {

void AdScheduler::After(double delaySeconds, Step step) {
    std::lock_guard lock(mutex_);
    // A negative delay counts as zero, so nothing falls due before the current frame's time.
    pending_.emplace(Key{now_ + std::max(delaySeconds, 0.0), nextSeq_++}, std::move(step));
}

void AdScheduler::Deliver(std::vector<Delivery> deliveries) {
    if (deliveries.empty())
        return;
    After(0.0, [d = std::move(deliveries)]() mutable { return std::move(d); });
}

void AdScheduler::RunFrame(double now) {
    std::uint64_t firstLater = 0;
    {
        std::lock_guard lock(mutex_);
        now_ = now;
        if (pending_.empty() || pending_.begin()->first.first > now + Clock::kEpsilon)
            return;
        // Steps numbered from here on were scheduled during this frame and are left for a later
        // one, even with no delay.
        firstLater = nextSeq_;
    }
    // Every due step's effects first, then one hand-over of all their callbacks, in order.
    std::vector<Delivery> deliveries;
    for (;;) {
        Step step;
        {
            std::lock_guard lock(mutex_);
            // Stops at the first entry that is either not yet due or old enough to run, passing
            // over due entries added by this frame's steps.
            auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& e) {
                return e.first.first > now + Clock::kEpsilon || e.first.second < firstLater;
            });
            if (it == pending_.end() || it->first.first > now + Clock::kEpsilon)
                break;
            step = std::move(it->second);
            pending_.erase(it);
        }
        for (Delivery& d : step())
            deliveries.push_back(std::move(d));
    }
    worker_.Deliver(std::move(deliveries));
}

void AdScheduler::Reset(double now) {
    std::map<Key, Step> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(pending_);
        now_ = now;
    }
    // Captured objects are released outside the lock: their destructors may schedule.
}

double AdScheduler::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

size_t AdScheduler::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace eng::adnet

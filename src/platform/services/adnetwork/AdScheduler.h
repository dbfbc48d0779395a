#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/services/adnetwork/DeliveryWorker.h"

namespace eng::adnet {

// The network's timeline. Work falls due at a moment of real time; each frame, on the main
// thread, RunFrame takes what is due by the frame's time in the order it fell due (ties in
// the order it was scheduled), runs each step's effects on the main thread, then hands the
// callbacks the steps returned to the worker in that order, waiting until they have been
// delivered. Work
// scheduled while a frame runs waits for the next frame, so no answer arrives inside the
// call that asked for it.
class AdScheduler {
public:
    using Delivery = DeliveryWorker::Delivery;
    // Runs on the main thread; returns the callbacks to raise on the worker.
    using Step = std::function<std::vector<Delivery>()>;

    // Any thread: `step` falls due `delaySeconds` after the time of the current frame.
    void After(double delaySeconds, Step step);
    // Any thread: callbacks raised by the next frame.
    void Deliver(std::vector<Delivery> deliveries);
    // Main thread: runs what is due by `now` (the frame's real time).
    void RunFrame(double now);
    // Drops all pending work (the run that asked for it is over) and sets the time back.
    void Reset(double now = 0.0);

    double Now() const;
    size_t Pending() const;
    bool OnWorkerThread() const { return worker_.OnWorkerThread(); }
    const DeliveryWorker& worker() const { return worker_; }

private:
    using Key = std::pair<double, std::uint64_t>;  // due time, order of scheduling

    mutable std::mutex mutex_;
    std::map<Key, Step> pending_;
    std::uint64_t nextSeq_ = 0;
    double now_ = 0.0;
    DeliveryWorker worker_;
};

}  // namespace eng::adnet

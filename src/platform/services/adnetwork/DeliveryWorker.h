#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng::adnet {

// The network's own thread, on which every ad callback is raised. Deliver hands it a batch
// and returns once the whole batch has run, so the caller knows the callbacks have been made
// without running them itself. A batch item that throws is logged; the rest still run.
// A batch runs in microseconds, far less than it takes to put a thread to sleep and wake it
// again: the caller looks for the end of its batch for a moment before it sleeps, and each
// side wakes the other only after letting go of the lock.
class DeliveryWorker {
public:
    using Delivery = std::function<void()>;

    DeliveryWorker();
    ~DeliveryWorker();
    DeliveryWorker(const DeliveryWorker&) = delete;
    DeliveryWorker& operator=(const DeliveryWorker&) = delete;

    // Runs the batch on the worker thread, in order; blocks until it has run.
    void Deliver(std::vector<Delivery> batch);
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    // Batches delivered so far (for tests that check nothing ran on another thread).
    long long batches() const;

private:
    void Loop();
    // Whether batch `mine` has run within a short wait that does not sleep.
    bool RanWithoutSleeping(long long mine) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<Delivery> batch_;
    bool hasBatch_ = false;
    bool stopping_ = false;
    long long batches_ = 0;                // handed over
    std::atomic<long long> completed_{0};  // run to the end (changed under the lock)
    std::thread thread_;
};

}  // namespace eng::adnet

/*
 * Gathers callables under a mutex and takes them out in whole batches by swapping the queue with
 * an empty vector. They run or are destroyed after the lock is released, so one that posts again
 * does not deadlock.
 */
#include "platform/core/MainThreadDispatcher.h"

#include <exception>

#include "platform/core/Log.h"

namespace eng {

void MainThreadDispatcher::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        // Caught per item, so one failure is logged and the rest of the batch, already out of the
        // queue, still runs.
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Dispatched work failed: ") + e.what());
        } catch (...) {
            Log::Error("Dispatched work failed with an unknown error");
        }
    }
}

size_t MainThreadDispatcher::DropPending() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(queue_);
    }
    // Destroyed outside the lock: what the callbacks hold may post again as it goes.
    return dropped.size();
}

size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace eng

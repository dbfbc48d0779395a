#include "platform/services/adnetwork/DeliveryWorker.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace eng::adnet {
namespace {
void RunAll(std::vector<DeliveryWorker::Delivery>& batch) {
    for (auto& d : batch) {
        try {
            d();
        } catch (const std::exception& e) {
            Log::Error(std::string("An ad network callback failed: ") + e.what());
        } catch (...) {
            Log::Error("An ad network callback failed with an unknown error");
        }
    }
}
}  // namespace

DeliveryWorker::DeliveryWorker() : thread_([this] { Loop(); }) {}

DeliveryWorker::~DeliveryWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void DeliveryWorker::Deliver(std::vector<Delivery> batch) {
    if (batch.empty())
        return;
    if (OnWorkerThread()) {
        // A callback that makes the network deliver again: run in place rather than wait
        // for ourselves.
        RunAll(batch);
        return;
    }
    std::unique_lock lock(mutex_);
    // One batch at a time: another thread delivering waits for its turn.
    done_.wait(lock, [this] { return !hasBatch_; });
    batch_ = std::move(batch);
    hasBatch_ = true;
    const long long mine = ++batches_;
    wake_.notify_one();
    done_.wait(lock, [this, mine] { return completed_ >= mine; });
}

long long DeliveryWorker::batches() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

void DeliveryWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return hasBatch_ || stopping_; });
        if (hasBatch_) {
            std::vector<Delivery> batch = std::move(batch_);
            batch_.clear();
            lock.unlock();
            RunAll(batch);
            batch.clear();  // captured objects are released on this thread, before the wait ends
            lock.lock();
            hasBatch_ = false;
            ++completed_;
            done_.notify_all();
            continue;
        }
        if (stopping_)
            return;
    }
}

}  // namespace eng::adnet

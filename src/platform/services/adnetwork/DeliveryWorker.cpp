#include "platform/services/adnetwork/DeliveryWorker.h"

#include <chrono>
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

// A hint to the processor that this is a wait loop.
void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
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
    long long mine = 0;
    {
        std::unique_lock lock(mutex_);
        // One batch at a time: another thread delivering waits for its turn.
        done_.wait(lock, [this] { return !hasBatch_; });
        batch_ = std::move(batch);
        hasBatch_ = true;
        mine = ++batches_;
    }
    wake_.notify_one();
    if (RanWithoutSleeping(mine))
        return;
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this, mine] { return completed_ >= mine; });
}

bool DeliveryWorker::RanWithoutSleeping(long long mine) const {
    // With a single processor the worker cannot run while we look.
    static const bool others = std::thread::hardware_concurrency() > 1;
    if (!others)
        return false;
    constexpr auto kLook = std::chrono::microseconds(50);
    const auto until = std::chrono::steady_clock::now() + kLook;
    for (unsigned i = 1;; ++i) {
        if (completed_.load() >= mine)
            return true;
        if (i % 64 == 0 && std::chrono::steady_clock::now() >= until)
            return false;
        Relax();
    }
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
            lock.unlock();
            done_.notify_all();
            lock.lock();
            continue;
        }
        if (stopping_)
            return;
    }
}

}  // namespace eng::adnet

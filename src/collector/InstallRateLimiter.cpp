/*
 * Admits or refuses a request's events in one step, against a token balance kept per install. Take
 * counts the events of each install, refills the buckets for the time gone by, and charges them
 * only when none is empty, so no install pays for a refused request. Refill and Forget change the
 * shared table without locking, so they may run only while Take holds the mutex.
 */
#include "collector/InstallRateLimiter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace collector {

InstallRateLimiter::InstallRateLimiter(double rate, double burst)
    : rate_(std::max(rate, 1e-6)), burst_(std::max(burst, 1.0)) {}

void InstallRateLimiter::Refill(Bucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    if (seconds > 0)
        bucket.tokens = std::min(burst_, bucket.tokens + seconds * rate_);
    bucket.updated = now;
}

void InstallRateLimiter::Forget(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        Refill(it->second, now);
        it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
    }
}

int InstallRateLimiter::Take(const std::vector<std::string>& installs, Clock::time_point now) {
    std::map<std::string, double> wanted;
    for (const auto& install : installs)
        wanted[install] += 1.0;
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kMaxTracked)
        Forget(now);
    double wait = 0;
    std::vector<Bucket*> buckets;
    for (const auto& [install, count] : wanted) {
        auto [it, added] = buckets_.try_emplace(install, Bucket{burst_, now});
        Refill(it->second, now);
        // At rate 2, a balance of -3 waits (1 + 3) / 2 = 2 seconds, until one whole token is back;
        // the longest wait wins.
        if (it->second.tokens <= 0)
            wait = std::max(wait, (1.0 - it->second.tokens) / rate_);
        // Element pointers of an unordered_map survive a rehash by later insertions.
        buckets.push_back(&it->second);
    }
    if (wait > 0)
        return static_cast<int>(std::ceil(wait));
    std::size_t i = 0;
    for (const auto& [install, count] : wanted)
        buckets[i++]->tokens -= count;
    return 0;
}

}  // namespace collector

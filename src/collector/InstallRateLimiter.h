#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace collector {

// A token bucket per install id: `rate` events a second flow in up to `burst`. A request is
// let through while the bucket is not empty and then takes all its events, so a large batch
// may leave it in debt; the install waits until the debt is paid back. Buckets that have
// filled up again are forgotten once the table grows past kMaxTracked.
class InstallRateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxTracked = 200000;

    InstallRateLimiter(double rate, double burst);

    // Zero when the events of these installs (one entry per event) may go in (and they are
    // taken); else the seconds to wait, and nothing is taken.
    int Take(const std::vector<std::string>& installs, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    void Refill(Bucket& bucket, Clock::time_point now) const;
    void Forget(Clock::time_point now);

    double rate_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace collector

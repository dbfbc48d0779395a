#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace collector {

// The collector's counters, written by the request threads and the warehouse writer, and
// read as Prometheus's text format by GET /metrics.
class CollectorMetrics {
public:
    void Answered(int status);
    void Accepted(std::uint64_t events) { accepted_ += events; }
    void Refused(const std::string& kind, std::uint64_t events = 1);
    void Written(std::uint64_t events) { written_ += events; }
    void InsertTook(double seconds);
    void InsertFailed() { insertErrors_ += 1; }
    void SpoolFailed() { spoolErrors_ += 1; }

    std::uint64_t AcceptedEvents() const { return accepted_; }
    std::uint64_t WrittenEvents() const { return written_; }
    std::uint64_t InsertErrors() const { return insertErrors_; }

    // The text of GET /metrics, with the spool's depth as it stands.
    std::string Text(std::uint64_t spoolEvents, std::uint64_t spoolBytes,
                     std::uint64_t spoolCommits) const;

    static constexpr std::array<double, 12> kLatencyBuckets = {0.005, 0.01, 0.025, 0.05, 0.1, 0.25,
                                                               0.5,   1,    2.5,   5,    10,  30};

private:
    std::atomic<std::uint64_t> accepted_{0};
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> insertErrors_{0};
    std::atomic<std::uint64_t> spoolErrors_{0};
    mutable std::mutex mutex_;
    std::map<std::string, std::uint64_t> refused_;  // by kind
    std::map<int, std::uint64_t> answers_;          // by status
    std::array<std::uint64_t, kLatencyBuckets.size()> latencyCounts_{};
    std::uint64_t latencyCount_ = 0;
    double latencySum_ = 0;
};

}  // namespace collector

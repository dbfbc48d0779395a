/*
 * Collects counts from several threads and prints them in Prometheus's text format. Single totals
 * are atomics updated without a lock, while the maps and the latency histogram share mutex_,
 * because one update there touches several values. Text reads the atomics first and takes the lock
 * only for the second group, so one scrape can mix values from slightly different moments.
 */
#include "collector/CollectorMetrics.h"

#include <cstdio>
#include <sstream>

namespace collector {

namespace {

// Nine significant digits without trailing zeros, so the bucket bounds print as they are written
// in the code: 0.005 gives "0.005" and 30 gives "30". The bounds become label values, and changing
// their form would start new time series.
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);  // the "C" locale: nothing calls setlocale
    return text;
}

}  // namespace

void CollectorMetrics::Answered(int status) {
    std::lock_guard lock(mutex_);
    ++answers_[status];
}

void CollectorMetrics::Refused(const std::string& kind, std::uint64_t events) {
    std::lock_guard lock(mutex_);
    refused_[kind] += events;
}

// The buckets are cumulative, as the histogram format demands: an insert of 0.03 s skips the first
// three bounds and counts in the nine from 0.05 up to 30. One of 60 s fits none of them and shows
// only in latencyCount_, which Text prints as the +Inf bucket.
void CollectorMetrics::InsertTook(double seconds) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < kLatencyBuckets.size(); ++i)
        if (seconds <= kLatencyBuckets[i])
            ++latencyCounts_[i];
    ++latencyCount_;
    latencySum_ += seconds;
}

std::string CollectorMetrics::Text(std::uint64_t spoolEvents, std::uint64_t spoolBytes,
                                   std::uint64_t spoolCommits) const {
    std::ostringstream out;
    auto counter = [&](const char* name, const char* help, std::uint64_t value) {
        out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " counter\n"
            << name << ' ' << value << '\n';
    };
    auto gauge = [&](const char* name, const char* help, std::uint64_t value) {
        out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " gauge\n"
            << name << ' ' << value << '\n';
    };
    counter("dealer_collector_events_accepted_total", "Events accepted and committed to the spool.",
            accepted_);
    counter("dealer_collector_events_written_total",
            "Events the warehouse acknowledged and the spool let go.", written_);
    counter("dealer_collector_insert_errors_total", "Warehouse inserts that failed.",
            insertErrors_);
    counter("dealer_collector_spool_errors_total", "Spool commits that failed.", spoolErrors_);
    gauge("dealer_collector_spool_events", "Events in the spool, not yet in the warehouse.",
          spoolEvents);
    gauge("dealer_collector_spool_bytes", "Bytes of the rows in the spool.", spoolBytes);
    counter("dealer_collector_spool_commits_total", "Spool commits (groups of requests).",
            spoolCommits);
    std::lock_guard lock(mutex_);
    out << "# HELP dealer_collector_events_refused_total Event lines refused, by reason.\n"
           "# TYPE dealer_collector_events_refused_total counter\n";
    // A fixed list, so that each reason is present with 0 before its first refusal. A kind
    // recorded under a name not listed here is counted but not printed, so a new kind has to be
    // added to this list as well.
    for (const char* kind : {"not_json", "too_long", "bad_field", "limit"}) {
        // find is used because operator[] would insert a missing kind, which a const method cannot
        // do.
        const auto it = refused_.find(kind);
        out << "dealer_collector_events_refused_total{reason=\"" << kind << "\"} "
            << (it == refused_.end() ? 0 : it->second) << '\n';
    }
    out << "# HELP dealer_collector_requests_total Answers to event batches, by status.\n"
           "# TYPE dealer_collector_requests_total counter\n";
    for (const auto& [status, count] : answers_)
        out << "dealer_collector_requests_total{code=\"" << status << "\"} " << count << '\n';
    out << "# HELP dealer_collector_insert_seconds Time of a warehouse insert.\n"
           "# TYPE dealer_collector_insert_seconds histogram\n";
    for (std::size_t i = 0; i < kLatencyBuckets.size(); ++i)
        out << "dealer_collector_insert_seconds_bucket{le=\"" << Number(kLatencyBuckets[i])
            << "\"} " << latencyCounts_[i] << '\n';
    // The +Inf bucket and the count must be equal, and both come from the same variable under the
    // same lock.
    out << "dealer_collector_insert_seconds_bucket{le=\"+Inf\"} " << latencyCount_ << '\n'
        << "dealer_collector_insert_seconds_sum " << Number(latencySum_) << '\n'
        << "dealer_collector_insert_seconds_count " << latencyCount_ << '\n';
    return out.str();
}

}  // namespace collector

/*
 * Moves spooled rows to the warehouse in a loop on its own thread: read the oldest entries, insert
 * them per back end, then delete them from the spool. Run decides when to try and how long to back
 * off, WriteBatch does one attempt, and Wait is where the thread sleeps and learns of a stop. The
 * mutex guards only the three flags and is not held during an insert.
 */
#include "collector/WarehouseWriter.h"

#include <map>

#include "platform/core/Log.h"

namespace collector {

// The thread is the last member, so all the others are built when Run starts.
WarehouseWriter::WarehouseWriter(Spool& spool, WarehouseAddress address,
                                 WarehouseWriterSettings settings, CollectorMetrics& metrics)
    : spool_(spool),
      address_(std::move(address)),
      settings_(settings),
      metrics_(metrics),
      thread_([this] { Run(); }) {}

WarehouseWriter::~WarehouseWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void WarehouseWriter::Nudge() {
    {
        std::lock_guard lock(mutex_);
        nudged_ = true;
    }
    wake_.notify_all();
}

bool WarehouseWriter::WarehouseUp() const {
    std::lock_guard lock(mutex_);
    return up_;
}

// False means stop. Clearing a nudge loses nothing, even after a backoff, because Run looks at the
// spool's count again before it sleeps idle.
bool WarehouseWriter::Wait(std::chrono::milliseconds delay, bool nudgeable) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, delay, [&] { return stopping_ || (nudgeable && nudged_); });
    nudged_ = false;
    return !stopping_;
}

void WarehouseWriter::Run() {
    std::string error;
    auto client = WarehouseClient::Connect(address_, settings_.timeoutSeconds, &error);
    if (!client) {
        eng::Log::Error("Collector: " + error + "; nothing is written to the warehouse");
        return;
    }
    std::chrono::milliseconds retry = settings_.firstRetry;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
        }
        if (spool_.Events() == 0) {
            if (!Wait(settings_.idle, true))
                return;
            continue;
        }
        if (WriteBatch(*client)) {
            retry = settings_.firstRetry;
            continue;
        }
        // Only the stop ends this wait early: new rows must not cut the backoff short.
        if (!Wait(retry, false))
            return;
        // With the defaults the waits are 200, 400, 800 ms and so on to 25600, then 30000.
        retry = std::min(retry * 2, settings_.maxRetry);
    }
}

bool WarehouseWriter::WriteBatch(WarehouseClient& client) {
    const auto entries = spool_.Oldest(settings_.batchRows, settings_.batchBytes);
    if (entries.empty())
        return true;
    std::map<std::string, std::string> data;  // by back end
    std::uint64_t rows = 0;
    for (const auto& entry : entries) {
        data[entry.backend] += entry.rows;
        rows += entry.count;
    }
    for (const auto& [backend, text] : data) {
        const auto start = std::chrono::steady_clock::now();
        // The back end was checked against a fixed list when the row was accepted.
        const auto answer = client.Run(
            "INSERT INTO default.dealer_events_" + backend + " FORMAT JSONEachRow", text);
        // Failed inserts are timed as well, so timeouts show in the measurements.
        metrics_.InsertTook(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!answer.ok) {
            metrics_.InsertFailed();
            // The old state is read and replaced in one locked step, so an outage is logged at its
            // first failure and not at each retry.
            bool wasUp;
            {
                std::lock_guard lock(mutex_);
                wasUp = up_;
                up_ = false;
            }
            if (wasUp)
                eng::Log::Warning("Collector: the warehouse insert into dealer_events_" + backend +
                                  " failed (" + answer.error +
                                  "); the rows stay in the spool and are sent again");
            // If one table took its rows and the next refused, both are sent again, since the
            // entries leave the spool only together.
            return false;
        }
    }
    // The entries come in ascending seq, so the last one covers the batch. When the removal fails,
    // the batch counts as failed and is sent again after the wait.
    if (!spool_.RemoveThrough(entries.back().seq))
        return false;
    metrics_.Written(rows);
    bool wasDown;
    {
        std::lock_guard lock(mutex_);
        wasDown = !up_;
        up_ = true;
    }
    if (wasDown)
        eng::Log::Info("Collector: the warehouse takes rows again");
    return true;
}

}  // namespace collector

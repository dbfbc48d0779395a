#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "collector/CollectorMetrics.h"
#include "collector/Spool.h"
#include "collector/WarehouseClient.h"

namespace collector {

struct WarehouseWriterSettings {
    std::size_t batchRows = 200000;             // rows of one insert, at most ...
    std::size_t batchBytes = 64u << 20;         // ... and about this many bytes
    double timeoutSeconds = 60;                 // an insert without an answer by then failed
    std::chrono::milliseconds firstRetry{200};  // the wait after a failure doubles from here
    std::chrono::milliseconds maxRetry{30000};  // ... up to this
    std::chrono::milliseconds idle{50};         // how soon an empty spool is looked at again
};

// Drains the spool into the warehouse on a thread of its own: the oldest rows, one INSERT
// ... FORMAT JSONEachRow per back end table (dealer_events_<backend>), and removes them from
// the spool only once every insert of the batch was acknowledged. A failed batch stays and is
// sent again after a doubling wait; a batch sent twice is harmless, since the tables keep one
// row per event id.
class WarehouseWriter {
public:
    WarehouseWriter(Spool& spool, WarehouseAddress address, WarehouseWriterSettings settings,
                    CollectorMetrics& metrics);
    ~WarehouseWriter();  // stops at once; a batch under way stays in the spool
    WarehouseWriter(const WarehouseWriter&) = delete;
    WarehouseWriter& operator=(const WarehouseWriter&) = delete;

    // Rows have been added: look now rather than at the next idle wake-up.
    void Nudge();
    // The last insert was acknowledged (or nothing has failed yet).
    bool WarehouseUp() const;

private:
    void Run();
    bool WriteBatch(WarehouseClient& client);
    bool Wait(std::chrono::milliseconds delay, bool nudgeable);

    Spool& spool_;
    WarehouseAddress address_;
    WarehouseWriterSettings settings_;
    CollectorMetrics& metrics_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool nudged_ = false;
    bool up_ = true;
    std::thread thread_;
};

}  // namespace collector

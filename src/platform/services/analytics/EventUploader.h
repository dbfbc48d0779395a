#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/analytics/EventLogReader.h"

namespace eng {

struct EventUploadSettings {
    std::string url;  // the warehouse's HTTP interface, e.g. http://127.0.0.1:8123
    std::string tablePrefix = "dealer_events";  // one table per back end: <prefix>_<backend>
    std::size_t batchEvents = 500;
    double requestTimeoutSeconds = 10.0;
    std::chrono::milliseconds idleInterval{1000};  // how often a caught-up uploader looks again
    std::chrono::milliseconds firstRetry{1000};    // backoff doubles from here ...
    std::chrono::milliseconds maxRetry{60000};     // ... up to this
};

// Sends the event log's lines to a warehouse in batches, as ClickHouse's HTTP interface
// takes them: POST <url>/?query=INSERT INTO <table> FORMAT JSONEachRow with one JSON row a
// line (the parameters as a JSON text column). Runs on a thread of its own. What has been
// acknowledged (a 2xx answer) is remembered per back end in a cursor file beside the log
// ("<backend>.cursor"), written only after the answer, so being offline or killed loses
// nothing; a batch sent again after a kill carries the same event ids, by which the
// warehouse drops the copies. A failed batch is retried with a doubling backoff.
class EventUploader {
public:
    // Null, with `*error` saying why, when the address is not http(s) or the table prefix is
    // not a plain identifier.
    static std::unique_ptr<EventUploader> Start(std::string folder, EventUploadSettings settings,
                                                std::string* error);
    ~EventUploader();  // stops at once; a batch under way is abandoned and sent again later
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    // Waits until everything logged so far has been acknowledged, or `budget` has passed
    // (the warehouse is away); true when caught up. The game calls it at exit.
    bool CatchUp(std::chrono::milliseconds budget);

    // Events acknowledged by the warehouse since the start, and failed attempts.
    std::uint64_t Acknowledged() const;
    std::uint64_t Failures() const;

    // The rows of a batch, as they are posted.
    static std::string Rows(const std::vector<EventLogReader::Entry>& entries);
    static std::string CursorPath(const std::string& folder, const std::string& backend);
    static EventLogReader::Position LoadCursor(const std::string& folder,
                                               const std::string& backend);

private:
    EventUploader(std::string folder, EventUploadSettings settings);
    void Run();
    // One batch of one back end: true when there was something and it was acknowledged.
    enum class Batch { Nothing, Sent, Failed };
    Batch SendBatch(const std::string& backend);
    bool Post(const std::string& table, const std::string& rows);
    void SaveCursor(const std::string& backend, EventLogReader::Position position);
    // Waits up to `delay`; false when stopping.
    bool Wait(std::chrono::milliseconds delay);

    std::string folder_;
    EventUploadSettings settings_;
    std::map<std::string, std::unique_ptr<EventLogReader>> readers_;  // worker thread only

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool hurry_ = false;              // someone waits in CatchUp: look again at once
    std::uint64_t passesBegun_ = 0;   // passes over the log so far
    std::uint64_t lastIdlePass_ = 0;  // the latest of them that found nothing left to send
    std::condition_variable idle_;
    std::uint64_t acknowledged_ = 0;
    std::uint64_t failures_ = 0;
    std::thread thread_;
};

}  // namespace eng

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
    // The studio's collector, e.g. http://127.0.0.1:8787: batches go to <url>/v1/events.
    std::string url;
    // Developer setting: `url` is a ClickHouse HTTP interface and rows are inserted straight
    // into <tablePrefix>_<backend>. Whoever holds that address can run any statement there.
    bool straightToWarehouse = false;
    std::string tablePrefix = "dealer_events";
    // Of event lines a request, at most (the collector takes 4 MiB), and events at most.
    std::size_t batchBytes = 3584u << 10;
    std::size_t batchEvents = 40000;
    // Batches to the collector in flight at once, each on a connection of its own.
    std::size_t parallelBatches = 4;
    double requestTimeoutSeconds = 10.0;
    std::chrono::milliseconds idleInterval{1000};  // how often a caught-up uploader looks again
    std::chrono::milliseconds firstRetry{1000};    // backoff doubles from here ...
    std::chrono::milliseconds maxRetry{60000};     // ... up to this
};

// Sends the event log's lines in large batches on a thread of its own, over kept-alive
// connections (a few consecutive batches side by side): to the collector, the lines as they are
// logged (POST <url>/v1/events), or, as a developer setting, straight to ClickHouse's HTTP
// interface (INSERT INTO <table> FORMAT JSONEachRow, one JSON row a line, the parameters as a JSON
// text column). What has been acknowledged (a 2xx answer: the status decides; an answer's body is
// read up to HttpClient::kMaxBodyBytes and the rest dropped) is remembered per back end in a cursor
// file beside the log ("<backend>.cursor"), written only after the answer, so being offline or
// killed loses nothing; a batch sent again after a kill carries the same event ids, by which
// the warehouse drops the copies. A failed batch is retried with a doubling backoff; a
// collector that answers 429 or 503 is asked again after its Retry-After.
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

    // Events acknowledged since the start, and failed attempts.
    std::uint64_t Acknowledged() const;
    std::uint64_t Failures() const;

    // The rows of a batch straight to the warehouse, as they are posted.
    static std::string Rows(const std::vector<EventLogReader::Entry>& entries);
    static std::string CursorPath(const std::string& folder, const std::string& backend);
    static EventLogReader::Position LoadCursor(const std::string& folder,
                                               const std::string& backend);

    struct Answer;  // how a request ended (defined with the transfer)

private:
    // Complete lines of one segment from a position, as they stand in the file.
    struct Chunk {
        std::string lines;
        std::size_t count = 0;
        EventLogReader::Position end;
    };

    EventUploader(std::string folder, EventUploadSettings settings);
    void Run();
    enum class Batch { Nothing, Sent, Failed };
    Batch SendBatch(const std::string& backend);
    Batch SendLines(const std::string& backend);
    Batch SendRows(const std::string& backend);
    Chunk ReadChunk(const std::string& backend, EventLogReader::Position from) const;
    // Posts each body on a connection of its own, side by side; an answer each. An answer
    // that is not 2xx is logged.
    std::vector<Answer> PostAll(const std::string& url, const std::vector<std::string>& bodies,
                                const std::string& what);
    void SaveCursor(const std::string& backend, EventLogReader::Position position);
    EventLogReader::Position Cursor(const std::string& backend);
    // Waits up to `delay`; false when stopping.
    bool Wait(std::chrono::milliseconds delay);

    std::string folder_;
    EventUploadSettings settings_;
    // Worker thread only: the readers of the straight mode, the cursors, the transfer.
    std::map<std::string, std::unique_ptr<EventLogReader>> readers_;
    std::map<std::string, EventLogReader::Position> cursors_;
    std::size_t batchBytes_;
    std::chrono::milliseconds serverWait_{0};  // a Retry-After to honour before the next try
    std::vector<void*> easies_;                // CURL*s, kept for their open connections
    void* multi_ = nullptr;                    // CURLM*, woken by the destructor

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

#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/analytics/AnalyticsEvent.h"

namespace eng {

struct EventLogSettings {
    std::size_t segmentBytes = 4u << 20;  // a segment is closed once it reaches this size
    int keepSegments = 32;  // per back end; older ones are deleted, with a warning if not uploaded
    std::chrono::milliseconds flushInterval{100};
};

// The analytics event log on disk: one folder holding, per back end, numbered segment files
// "<backend>-000001.jsonl", ... of JSON lines (see AnalyticsEvent). Append only enqueues, so
// the main thread never waits for the disk; a writer thread turns the queue into lines and
// hands them to the kernel in writes of whole lines (one per back end and batch, or per MiB
// of a larger batch), at most a flush interval after the first event of the batch (at once
// when the batch is full) and at destruction. A process killed at any moment loses at most the
// batch being written; a line cut short by the kill is removed when the log is next opened
// (and readers skip it), so no torn line is ever taken for an event.
class EventLog {
public:
    // Creates the folder as needed. Null, with `*error` naming the folder and the reason,
    // when it can't be created or written.
    static std::unique_ptr<EventLog> Open(const std::string& folder, EventLogSettings settings,
                                          std::string* error);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void Append(AnalyticsEvent event);
    // Waits until everything appended before the call is written.
    void Flush();

    const std::string& Folder() const { return folder_; }

    // The folder of the events of a run on the preference file `prefsPath`.
    static std::string FolderBeside(const std::string& prefsPath);
    // Segment files of `backend` in `folder`, oldest first.
    static std::vector<std::string> Segments(const std::string& folder, const std::string& backend);
    // The number of a segment that Segments gave ("<backend>-NNNNNN.jsonl").
    static int IndexOfSegment(const std::string& path);
    static std::string SegmentPath(const std::string& folder, const std::string& backend,
                                   int index);

private:
    // A batch this large is written at once, without waiting for the rest of the interval.
    static constexpr std::size_t kFullBatch = 4096;

    struct Output {
        int fd = -1;
        int index = 0;
        std::size_t size = 0;
        std::string pending;  // whole lines not yet written; keeps its room between batches
    };

    EventLog(std::string folder, EventLogSettings settings);
    void Run();
    void WriteBatch(std::vector<AnalyticsEvent>& batch);
    void WritePending(const std::string& backend, Output& out);
    Output& OutputFor(const std::string& backend);
    void Rotate(const std::string& backend, Output& out);
    void CloseAll();

    std::string folder_;
    EventLogSettings settings_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<AnalyticsEvent> queue_;
    std::uint64_t appended_ = 0;
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    bool flushWanted_ = false;

    std::map<std::string, Output> outputs_;  // writer thread only
    std::thread writer_;
};

}  // namespace eng

#pragma once

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "collector/EventLineCheck.h"

namespace collector {

// The collector's spool: a SQLite database (WAL, synchronous commits) of the rows accepted
// and not yet in the warehouse, oldest first, kept as one entry per request and back end
// (its rows one a line), so a commit writes a few entries however many events it holds. Append
// returns once its rows are committed, so an answer given after it survives a kill; the rows of
// every request that arrives while a commit runs go into the next commit together, so a busy
// collector commits many requests at once. The drain side (one thread, the warehouse writer) reads
// the oldest rows and removes them once the warehouse has them.
class Spool {
public:
    struct Entry {
        std::int64_t seq = 0;
        std::string backend;
        std::string rows;  // JSONEachRow rows, each ending in a newline
        std::uint64_t count = 0;
    };

    // Null, with `*error` naming the file and the reason, when it can't be opened or made.
    static std::unique_ptr<Spool> Open(const std::string& path, std::string* error);
    ~Spool();
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    // Blocks until the rows are committed; false (logged) when the commit failed.
    bool Append(std::vector<CheckedLine> lines);

    // Drain side: the oldest entries, up to about `maxRows` rows and `maxBytes` bytes (at
    // least one entry); then removing every entry up to and including `seq`.
    std::vector<Entry> Oldest(std::size_t maxRows, std::size_t maxBytes);
    bool RemoveThrough(std::int64_t seq);

    std::uint64_t Events() const { return events_; }
    std::uint64_t Bytes() const { return bytes_; }
    std::uint64_t Commits() const { return commits_; }

private:
    struct Group {
        std::vector<Entry> entries;
        bool done = false;
        bool ok = false;
    };

    Spool(sqlite3* writer, sqlite3* drain, std::string path);
    void Run();
    bool Commit(const std::vector<Entry>& entries);

    sqlite3* writer_;  // committer thread only
    sqlite3* drain_;   // drain thread only
    std::string path_;
    sqlite3_stmt* insert_ = nullptr;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable committed_;
    std::shared_ptr<Group> open_;  // the group the next commit takes
    bool stopping_ = false;

    std::atomic<std::uint64_t> events_{0};
    std::atomic<std::uint64_t> bytes_{0};
    std::atomic<std::uint64_t> commits_{0};
    std::thread thread_;
};

}  // namespace collector

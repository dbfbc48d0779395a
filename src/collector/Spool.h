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
// and not yet in the warehouse, oldest first. Append returns once its rows are committed, so
// an answer given after it survives a kill; the rows of every request that arrives while a
// commit runs go into the next commit together, so a busy collector commits many requests at
// once. The drain side (one thread, the warehouse writer) reads the oldest rows and removes
// them once the warehouse has them.
class Spool {
public:
    struct Row {
        std::int64_t seq = 0;
        std::string backend;
        std::string row;
    };

    // Null, with `*error` naming the file and the reason, when it can't be opened or made.
    static std::unique_ptr<Spool> Open(const std::string& path, std::string* error);
    ~Spool();
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    // Blocks until the rows are committed; false (logged) when the commit failed.
    bool Append(std::vector<CheckedLine> lines);

    // Drain side: up to `maxRows` oldest rows holding at most about `maxBytes`; then removing
    // every row up to and including `seq`.
    std::vector<Row> Oldest(std::size_t maxRows, std::size_t maxBytes);
    bool RemoveThrough(std::int64_t seq);

    std::uint64_t Events() const { return events_; }
    std::uint64_t Bytes() const { return bytes_; }
    std::uint64_t Commits() const { return commits_; }

private:
    struct Group {
        std::vector<CheckedLine> lines;
        bool done = false;
        bool ok = false;
    };

    Spool(sqlite3* writer, sqlite3* drain, std::string path);
    void Run();
    bool Commit(const std::vector<CheckedLine>& lines);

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

/*
 * Turns many concurrent appends into few durable SQLite transactions. Append folds its lines into
 * entries, adds them to the open group and sleeps; the committer thread in Run takes that group,
 * puts an empty one in its place and writes the taken one through Commit, then wakes the sleepers
 * with the result. The drain side reads and deletes through a second connection, so it shares only
 * the atomic counters with the committer, not the mutex.
 */
#include "collector/Spool.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Log.h"

namespace collector {

namespace {

bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = message ? message : sqlite3_errmsg(db);
    // SQLite allocated the text, so its own free must release it; null is allowed.
    sqlite3_free(message);
    return false;
}

sqlite3* OpenConnection(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = "cannot open the spool " + path + ": " + (db ? sqlite3_errmsg(db) : "no memory");
        // A failed open can still hand back a handle, which has to be closed; closing null does
        // nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // The committer's inserts and the drain's deletes compete for SQLite's single write lock; the
    // loser waits up to 30 seconds instead of failing at once.
    sqlite3_busy_timeout(db, 30000);
    std::string why;
    // WAL lets the drain read while the committer writes, and FULL syncs the log at each commit,
    // which the promise of Append rests on. AUTOINCREMENT never reuses a seq, even after the table
    // was emptied, so removing through a seq can't hit an entry added later.
    if (!Exec(db, "PRAGMA journal_mode=WAL", &why) || !Exec(db, "PRAGMA synchronous=FULL", &why) ||
        !Exec(db, "PRAGMA journal_size_limit=67108864", &why) ||
        !Exec(db,
              "CREATE TABLE IF NOT EXISTS spool (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
              " backend TEXT NOT NULL, rows TEXT NOT NULL, count INTEGER NOT NULL)",
              &why)) {
        *error = "cannot use the spool " + path + ": " + why;
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

std::unique_ptr<Spool> Spool::Open(const std::string& path, std::string* error) {
    std::string why;
    sqlite3* writer = OpenConnection(path, &why);
    sqlite3* drain = writer ? OpenConnection(path, &why) : nullptr;
    if (!drain) {
        // The writer may be open although the drain connection failed; when it is null this does
        // nothing.
        sqlite3_close(writer);
        if (error)
            *error = why;
        return nullptr;
    }
    return std::unique_ptr<Spool>(new Spool(writer, drain, path));
}

Spool::Spool(sqlite3* writer, sqlite3* drain, std::string path)
    : writer_(writer), drain_(drain), path_(std::move(path)), open_(std::make_shared<Group>()) {
    // The committer never checkpoints (a request would wait for it); the drain side does.
    Exec(writer_, "PRAGMA wal_autocheckpoint=0");
    sqlite3_prepare_v2(writer_, "INSERT INTO spool (backend, rows, count) VALUES (?, ?, ?)", -1,
                       &insert_, nullptr);
    // Entries left by an earlier run are counted before the committer starts, so these assignments
    // can't overwrite its additions and the drain side sees a count above zero straight away.
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(drain_,
                       "SELECT coalesce(sum(count), 0), coalesce(sum(length(rows)), 0) FROM spool",
                       -1, &count, nullptr);
    if (sqlite3_step(count) == SQLITE_ROW) {
        events_ = static_cast<std::uint64_t>(sqlite3_column_int64(count, 0));
        bytes_ = static_cast<std::uint64_t>(sqlite3_column_int64(count, 1));
    }
    sqlite3_finalize(count);
    // Started last, since Run uses the statement and the open group set up above.
    thread_ = std::thread([this] { Run(); });
}

Spool::~Spool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Run commits a group that is still open before it returns, so the statement and the
    // connections must stay alive until the join.
    thread_.join();
    sqlite3_finalize(insert_);
    sqlite3_close(writer_);
    sqlite3_close(drain_);
}

bool Spool::Append(std::vector<CheckedLine> lines) {
    // Without entries the committer would have no reason to wake, and the wait below might never
    // end.
    if (lines.empty())
        return true;
    // One entry per back end, in the order the lines came.
    std::vector<Entry> entries;
    // Lines for firebase, engine, firebase give two entries, with counts 2 and 1.
    for (auto& line : lines) {
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.backend == line.backend; });
        if (it == entries.end()) {
            entries.push_back({0, line.backend, {}, 0});
            it = entries.end() - 1;
        }
        it->rows += line.row;
        it->rows += '\n';
        ++it->count;
    }
    std::unique_lock lock(mutex_);
    if (stopping_)
        return false;
    // Run replaces open_ while this call sleeps; the own reference keeps the group and its result
    // alive.
    std::shared_ptr<Group> group = open_;
    std::move(entries.begin(), entries.end(), std::back_inserter(group->entries));
    wake_.notify_one();
    // The wake-up reaches the waiters of the following group too, so each looks at the flag of its
    // own group.
    committed_.wait(lock, [&] { return group->done; });
    return group->ok;
}

void Spool::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !open_->entries.empty(); });
        if (open_->entries.empty())
            return;  // stopping, nothing left to commit
        // Once swapped out, the group gets no more entries, so Commit can read it unlocked while
        // new requests gather in the fresh one.
        std::shared_ptr<Group> group = std::move(open_);
        open_ = std::make_shared<Group>();
        lock.unlock();
        const bool ok = Commit(group->entries);
        lock.lock();
        group->ok = ok;
        group->done = true;
        committed_.notify_all();
    }
}

// All entries go into one transaction, so every request of a group shares one outcome, and the
// counters move only after the COMMIT succeeded.
bool Spool::Commit(const std::vector<Entry>& entries) {
    std::string error;
    // IMMEDIATE takes the write lock here, so waiting for a delete of the drain side happens
    // before the first insert.
    if (!Exec(writer_, "BEGIN IMMEDIATE", &error)) {
        eng::Log::Error("Collector spool " + path_ + ": cannot begin a commit: " + error);
        return false;
    }
    std::uint64_t bytes = 0, events = 0;
    for (const auto& entry : entries) {
        // SQLITE_STATIC makes SQLite use the text in place; the entries outlive the step, and the
        // next round binds anew before stepping.
        sqlite3_bind_text(insert_, 1, entry.backend.data(), static_cast<int>(entry.backend.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(insert_, 2, entry.rows.data(), static_cast<int>(entry.rows.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(insert_, 3, static_cast<sqlite3_int64>(entry.count));
        const int rc = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        if (rc != SQLITE_DONE) {
            eng::Log::Error("Collector spool " + path_ +
                            ": cannot add rows: " + sqlite3_errmsg(writer_));
            Exec(writer_, "ROLLBACK");
            return false;
        }
        bytes += entry.rows.size();
        events += entry.count;
    }
    if (!Exec(writer_, "COMMIT", &error)) {
        eng::Log::Error("Collector spool " + path_ + ": a commit failed: " + error);
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
        Exec(writer_, "ROLLBACK");
        return false;
    }
    events_ += events;
    bytes_ += bytes;
    ++commits_;
    return true;
}

std::vector<Spool::Entry> Spool::Oldest(std::size_t maxRows, std::size_t maxBytes) {
    std::vector<Entry> entries;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(drain_, "SELECT seq, backend, rows, count FROM spool ORDER BY seq", -1,
                       &select, nullptr);
    std::size_t bytes = 0, rows = 0;
    // The limits are tested before a row is fetched, so the last entry may overshoot: with maxRows
    // 100 and entries of 60 rows each, two entries with 120 rows come back. An entry is never
    // split.
    while (bytes < maxBytes && rows < maxRows && sqlite3_step(select) == SQLITE_ROW) {
        Entry entry;
        entry.seq = sqlite3_column_int64(select, 0);
        entry.backend = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        entry.rows.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                          static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
        entry.count = static_cast<std::uint64_t>(sqlite3_column_int64(select, 3));
        bytes += entry.rows.size();
        rows += entry.count;
        entries.push_back(std::move(entry));
    }
    sqlite3_finalize(select);
    return entries;
}

bool Spool::RemoveThrough(std::int64_t seq) {
    sqlite3_stmt* counted = nullptr;
    // The sums must be taken before the delete. Both statements see the same rows, since entries
    // committed in between get a higher seq.
    sqlite3_prepare_v2(drain_,
                       "SELECT coalesce(sum(count), 0), coalesce(sum(length(rows)), 0) FROM spool "
                       "WHERE seq <= ?",
                       -1, &counted, nullptr);
    sqlite3_bind_int64(counted, 1, seq);
    std::uint64_t events = 0, bytes = 0;
    if (sqlite3_step(counted) == SQLITE_ROW) {
        events = static_cast<std::uint64_t>(sqlite3_column_int64(counted, 0));
        bytes = static_cast<std::uint64_t>(sqlite3_column_int64(counted, 1));
    }
    sqlite3_finalize(counted);
    sqlite3_stmt* remove = nullptr;
    sqlite3_prepare_v2(drain_, "DELETE FROM spool WHERE seq <= ?", -1, &remove, nullptr);
    sqlite3_bind_int64(remove, 1, seq);
    const bool ok = sqlite3_step(remove) == SQLITE_DONE;
    sqlite3_finalize(remove);
    if (!ok) {
        eng::Log::Error("Collector spool " + path_ +
                        ": cannot remove written rows: " + sqlite3_errmsg(drain_));
        return false;
    }
    // A checkpoint that leaves requests alone; when a busy collector lets the log grow past
    // about 256 MiB, one that waits for the committer and empties it.
    int logFrames = 0;
    // With pages of 4 KiB, 65536 frames are 256 MiB.
    sqlite3_wal_checkpoint_v2(drain_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, nullptr);
    if (logFrames > 65536)
        sqlite3_wal_checkpoint_v2(drain_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Capped at the current value, so the unsigned counters can't wrap below zero.
    events_ -= std::min<std::uint64_t>(events, events_);
    bytes_ -= std::min<std::uint64_t>(bytes, bytes_);
    return true;
}

}  // namespace collector

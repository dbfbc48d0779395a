#include "collector/Spool.h"

#include "platform/core/Log.h"

namespace collector {

namespace {

bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

sqlite3* OpenConnection(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = "cannot open the spool " + path + ": " + (db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 30000);
    std::string why;
    if (!Exec(db, "PRAGMA journal_mode=WAL", &why) || !Exec(db, "PRAGMA synchronous=FULL", &why) ||
        !Exec(db,
              "CREATE TABLE IF NOT EXISTS spool (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
              " backend TEXT NOT NULL, row TEXT NOT NULL)",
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
        sqlite3_close(writer);
        if (error)
            *error = why;
        return nullptr;
    }
    return std::unique_ptr<Spool>(new Spool(writer, drain, path));
}

Spool::Spool(sqlite3* writer, sqlite3* drain, std::string path)
    : writer_(writer), drain_(drain), path_(std::move(path)), open_(std::make_shared<Group>()) {
    sqlite3_prepare_v2(writer_, "INSERT INTO spool (backend, row) VALUES (?, ?)", -1, &insert_,
                       nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(drain_, "SELECT count(*), coalesce(sum(length(row)), 0) FROM spool", -1,
                       &count, nullptr);
    if (sqlite3_step(count) == SQLITE_ROW) {
        events_ = static_cast<std::uint64_t>(sqlite3_column_int64(count, 0));
        bytes_ = static_cast<std::uint64_t>(sqlite3_column_int64(count, 1));
    }
    sqlite3_finalize(count);
    thread_ = std::thread([this] { Run(); });
}

Spool::~Spool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    sqlite3_finalize(insert_);
    sqlite3_close(writer_);
    sqlite3_close(drain_);
}

bool Spool::Append(std::vector<CheckedLine> lines) {
    if (lines.empty())
        return true;
    std::unique_lock lock(mutex_);
    if (stopping_)
        return false;
    std::shared_ptr<Group> group = open_;
    if (group->lines.empty())
        group->lines = std::move(lines);
    else
        std::move(lines.begin(), lines.end(), std::back_inserter(group->lines));
    wake_.notify_one();
    committed_.wait(lock, [&] { return group->done; });
    return group->ok;
}

void Spool::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !open_->lines.empty(); });
        if (open_->lines.empty())
            return;  // stopping, nothing left to commit
        std::shared_ptr<Group> group = std::move(open_);
        open_ = std::make_shared<Group>();
        lock.unlock();
        const bool ok = Commit(group->lines);
        lock.lock();
        group->ok = ok;
        group->done = true;
        committed_.notify_all();
    }
}

bool Spool::Commit(const std::vector<CheckedLine>& lines) {
    std::string error;
    if (!Exec(writer_, "BEGIN IMMEDIATE", &error)) {
        eng::Log::Error("Collector spool " + path_ + ": cannot begin a commit: " + error);
        return false;
    }
    std::uint64_t bytes = 0;
    for (const auto& line : lines) {
        sqlite3_bind_text(insert_, 1, line.backend.data(), static_cast<int>(line.backend.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(insert_, 2, line.row.data(), static_cast<int>(line.row.size()),
                          SQLITE_STATIC);
        const int rc = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        if (rc != SQLITE_DONE) {
            eng::Log::Error("Collector spool " + path_ +
                            ": cannot add a row: " + sqlite3_errmsg(writer_));
            Exec(writer_, "ROLLBACK");
            return false;
        }
        bytes += line.row.size();
    }
    if (!Exec(writer_, "COMMIT", &error)) {
        eng::Log::Error("Collector spool " + path_ + ": a commit failed: " + error);
        Exec(writer_, "ROLLBACK");
        return false;
    }
    events_ += lines.size();
    bytes_ += bytes;
    ++commits_;
    return true;
}

std::vector<Spool::Row> Spool::Oldest(std::size_t maxRows, std::size_t maxBytes) {
    std::vector<Row> rows;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(drain_, "SELECT seq, backend, row FROM spool ORDER BY seq LIMIT ?", -1,
                       &select, nullptr);
    sqlite3_bind_int64(select, 1, static_cast<sqlite3_int64>(maxRows));
    std::size_t bytes = 0;
    while (bytes < maxBytes && sqlite3_step(select) == SQLITE_ROW) {
        Row row;
        row.seq = sqlite3_column_int64(select, 0);
        row.backend = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        row.row.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                       static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
        bytes += row.row.size();
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(select);
    return rows;
}

bool Spool::RemoveThrough(std::int64_t seq) {
    sqlite3_stmt* counted = nullptr;
    sqlite3_prepare_v2(drain_,
                       "SELECT count(*), coalesce(sum(length(row)), 0) FROM spool WHERE seq <= ?",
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
    events_ -= std::min<std::uint64_t>(events, events_);
    bytes_ -= std::min<std::uint64_t>(bytes, bytes_);
    return true;
}

}  // namespace collector

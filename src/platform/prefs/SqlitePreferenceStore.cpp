#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/DamagedStoreFile.h"

namespace eng {
namespace {

// Values of the prefs.type column.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// How long a statement waits for another process's lock before failing.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "ivalue INTEGER, fvalue REAL, svalue TEXT)";
// An update in place: the key's index entry stays as it is, so a commit changes one page.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ivalue = excluded.ivalue, "
    "fvalue = excluded.fvalue, svalue = excluded.svalue";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, type, ivalue, fvalue, svalue FROM prefs";

using Rows = std::vector<std::vector<std::string>>;

enum class Verdict { Ok, Damaged, Failed };

// What a successful TryOpen hands over to the store.
struct Opened {
    sqlite3* db = nullptr;
    SqlitePreferenceStore::Statements statements;
    MemoryPreferenceStore cache;
};

// Finalizes statements and closes the connection unless released.
class ConnectionGuard {
public:
    ConnectionGuard() = default;
    ~ConnectionGuard() {
        for (sqlite3_stmt* s : statements_)
            sqlite3_finalize(s);
        if (db_)
            sqlite3_close_v2(db_);
    }
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    sqlite3** slot() { return &db_; }
    sqlite3* db() const { return db_; }
    void Own(sqlite3_stmt* statement) { statements_.push_back(statement); }
    void Release() {
        db_ = nullptr;
        statements_.clear();
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int code) {
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return std::string(text ? text : "unknown error") + " (SQLite code " + std::to_string(code) +
           ")";
}

// Runs fixed SQL (no data of the caller in it) and collects every row as text.
int Query(sqlite3* db, const char* sql, Rows* rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return rc;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!rows)
            continue;
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows->push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool HasOurTableShape(const Rows& columns) {
    static const Rows expected = {{"key", "TEXT", "1"},
                                  {"type", "INTEGER", "0"},
                                  {"ivalue", "INTEGER", "0"},
                                  {"fvalue", "REAL", "0"},
                                  {"svalue", "TEXT", "0"}};
    return columns == expected;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// Reads one row of prefs; false for a row whose type or value column makes no sense.
bool ReadRow(sqlite3_stmt* row, MemoryPreferenceStore& cache) {
    const std::string key = ColumnText(row, 0);
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER)
        return false;
    switch (sqlite3_column_int64(row, 1)) {
        case kTypeInt: {
            if (sqlite3_column_type(row, 2) != SQLITE_INTEGER)
                return false;
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max()) {
                return false;
            }
            cache.Set(key, static_cast<int>(value));
            return true;
        }
        case kTypeFloat: {
            const int storage = sqlite3_column_type(row, 3);
            if (storage == SQLITE_NULL) {
                cache.Set(key, std::numeric_limits<float>::quiet_NaN());
            } else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
                cache.Set(key, static_cast<float>(sqlite3_column_double(row, 3)));
            } else {
                return false;
            }
            return true;
        }
        case kTypeString:
            if (sqlite3_column_type(row, 4) != SQLITE_TEXT)
                return false;
            cache.Set(key, ColumnText(row, 4));
            return true;
        default:
            return false;
    }
}

// Opens the database at path and checks that it is ours before changing anything in it.
// Damaged: the file is not a readable store of ours. Failed: it could not be opened or
// created for another reason, and must be left alone.
Verdict TryOpen(const std::string& path, bool create, Opened& out, std::string& reason) {
    ConnectionGuard guard;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), guard.slot(), flags, nullptr);
    auto failure = [&](const std::string& step, int code) {
        reason = step + ": " + ErrorText(guard.db(), code);
        return IsDamage(code) ? Verdict::Damaged : Verdict::Failed;
    };
    if (rc != SQLITE_OK)
        return failure(create ? "cannot create it" : "cannot open it", rc);
    sqlite3* db = guard.db();
    sqlite3_extended_result_codes(db, 1);
    // Until the file is known to be ours, closing must not checkpoint anything into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = "the file is read-only";
        return Verdict::Failed;
    }

    // One process owns the file while it is open: the locks are taken once, at the first
    // read, instead of three lock calls per commit, and the WAL index lives in this process's
    // memory (no -shm file). Another process opening the file meanwhile gets "locked".
    if ((rc = Query(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr)) != SQLITE_OK) {
        return failure("cannot set its locking mode", rc);
    }
    Rows rows;
    if ((rc = Query(db, "PRAGMA quick_check", &rows)) != SQLITE_OK) {
        return failure("cannot read it", rc);
    }
    if (rows.empty() || rows[0].empty() || rows[0][0] != "ok") {
        reason = "integrity check failed: " + (rows.empty() || rows[0].empty() ? "" : rows[0][0]);
        return Verdict::Damaged;
    }
    rows.clear();
    if ((rc = Query(db, "SELECT count(*) FROM sqlite_master", &rows)) != SQLITE_OK) {
        return failure("cannot read its schema", rc);
    }
    const bool empty = rows.at(0).at(0) == "0";
    if (!empty) {
        Rows kind;
        Rows columns;
        if ((rc = Query(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'", &kind)) !=
                SQLITE_OK ||
            (rc = Query(db,
                        "SELECT name, upper(type), pk FROM pragma_table_info('prefs') "
                        "ORDER BY cid",
                        &columns)) != SQLITE_OK) {
            return failure("cannot read its schema", rc);
        }
        if (kind != Rows{{"table"}} || !HasOurTableShape(columns)) {
            reason = "it is a database without a prefs table of the expected shape";
            return Verdict::Damaged;
        }
    }

    rows.clear();
    // A new file gets small pages: a commit appends one page of the table to the WAL, and a
    // 1 KiB one costs about half as much as the default 4 KiB (the few hundred keys still
    // fit in a handful of pages). Files made before keep their page size.
    if (empty && (rc = Query(db, "PRAGMA page_size=1024", nullptr)) != SQLITE_OK) {
        return failure("cannot set its page size", rc);
    }
    if ((rc = Query(db, "PRAGMA journal_mode=WAL", &rows)) != SQLITE_OK) {
        return failure("cannot switch it to WAL mode", rc);
    }
    if (rows.empty() || rows[0].empty() || rows[0][0] != "wal") {
        Log::Warning("preference store " + path + ": WAL mode is not available here, using " +
                     (rows.empty() || rows[0].empty() ? "?" : rows[0][0]) + " mode");
    }
    if ((rc = Query(db, "PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK) {
        return failure("cannot set its synchronous mode", rc);
    }
    if (empty && (rc = Query(db, kCreateTable, nullptr)) != SQLITE_OK) {
        return failure("cannot create the prefs table", rc);
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    guard.Own(select);
    if (rc != SQLITE_OK)
        return failure("cannot read the prefs table", rc);
    MemoryPreferenceStore cache;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (!ReadRow(select, cache)) {
            Log::Warning("preference store " + path + ": ignored the unreadable entry \"" +
                         ColumnText(select, 0) + "\"");
        }
    }
    if (rc != SQLITE_DONE)
        return failure("cannot read the prefs table", rc);

    SqlitePreferenceStore::Statements statements;
    const std::pair<const char*, sqlite3_stmt**> prepared[] = {{kUpsert, &statements.upsert},
                                                               {kDelete, &statements.remove},
                                                               {"BEGIN", &statements.begin},
                                                               {"COMMIT", &statements.commit},
                                                               {"ROLLBACK", &statements.rollback}};
    for (const auto& [sql, slot] : prepared) {
        rc = sqlite3_prepare_v2(db, sql, -1, slot, nullptr);
        guard.Own(*slot);
        if (rc != SQLITE_OK)
            return failure("cannot prepare writes", rc);
    }

    // The file is ours: a clean close may checkpoint the WAL into it again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_finalize(select);
    guard.Release();
    out.db = db;
    out.statements = statements;
    out.cache = std::move(cache);
    return Verdict::Ok;
}

std::unique_ptr<SqlitePreferenceStore> Fail(std::string& message, std::string text) {
    message = std::move(text);
    Log::Error(message);
    return nullptr;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path,
                                                                   std::string* message) {
    std::string ignored;
    std::string& note = message ? *message : ignored;
    note.clear();
    const std::string prefix = "preference store " + path + ": ";
    namespace fs = std::filesystem;

    if (path.empty())
        return Fail(note, "preference store: no path given");
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::none) {
        return Fail(note, prefix + "cannot inspect it: " + error.message());
    }
    const bool exists = status.type() != fs::file_type::not_found;
    if (exists && status.type() != fs::file_type::regular) {
        return Fail(note, prefix + "it exists but is not a regular file");
    }
    if (!exists) {
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty() && !fs::create_directories(parent, error) && error) {
            return Fail(note, prefix + "cannot create the folder " + parent.string() + ": " +
                                  error.message());
        }
    }

    const std::vector<bool> companionsBefore = DamagedStoreFile::ExistingCompanions(path);
    Opened opened;
    std::string reason;
    Verdict verdict = TryOpen(path, !exists, opened, reason);
    if (verdict == Verdict::Damaged) {
        std::string aside;
        std::string moveReason;
        if (!DamagedStoreFile::MoveAside(path, companionsBefore, aside, moveReason)) {
            return Fail(note, prefix + "it could not be read (" + reason +
                                  ") and was left as it is: " + moveReason);
        }
        const std::string report = "preference store " + path + " could not be read (" + reason +
                                   "); moved it to " + aside + " and started a fresh store at " +
                                   path;
        verdict = TryOpen(path, true, opened, reason);
        if (verdict != Verdict::Ok) {
            return Fail(note, report + ", but the fresh store failed: " + reason);
        }
        note = report;
        Log::Error(report);
    } else if (verdict == Verdict::Failed) {
        return Fail(note, prefix + reason);
    }
    return std::unique_ptr<SqlitePreferenceStore>(
        new SqlitePreferenceStore(path, opened.db, opened.statements, std::move(opened.cache)));
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, sqlite3* db, Statements statements,
                                             MemoryPreferenceStore cache)
    : path_(std::move(path)), db_(db), statements_(statements), cache_(std::move(cache)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // A group still open here was never committed: closing rolls it back.
    for (sqlite3_stmt* s : {statements_.upsert, statements_.remove, statements_.begin,
                            statements_.commit, statements_.rollback})
        sqlite3_finalize(s);
    const int rc = sqlite3_close_v2(db_);
    if (rc != SQLITE_OK) {
        Log::Error("preference store " + path_ + ": closing failed: " + ErrorText(nullptr, rc));
    }
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return cache_.GetFloat(key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(const std::string& key,
                                             const std::string& defaultValue) const {
    return cache_.GetString(key, defaultValue);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    Write(key, value);
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    Write(key, value);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    return cache_.HasKey(key);
}

std::optional<PreferenceStore::Type> SqlitePreferenceStore::TypeOf(const std::string& key) const {
    return cache_.TypeOf(key);
}

void SqlitePreferenceStore::Write(const std::string& key,
                                  const MemoryPreferenceStore::Value& value) {
    cache_.Set(key, value);
    if (groupFailed_)
        return;  // the open group is not stored (logged at its end)
    sqlite3_stmt* s = statements_.upsert;
    int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            rc = sqlite3_bind_int(s, 2, kTypeInt);
            if (rc == SQLITE_OK)
                rc = sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            rc = sqlite3_bind_int(s, 2, kTypeFloat);
            if (rc == SQLITE_OK)
                rc = sqlite3_bind_double(s, 4, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(value);
            rc = sqlite3_bind_int(s, 2, kTypeString);
            if (rc == SQLITE_OK) {
                rc =
                    sqlite3_bind_text64(s, 5, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
        WriteFailed(key, "write", rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    cache_.DeleteKey(key);
    if (groupFailed_)
        return;
    sqlite3_stmt* s = statements_.remove;
    int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
        WriteFailed(key, "delete", rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

void SqlitePreferenceStore::BeginGroup() {
    const bool outermost = cache_.groupDepth() == 0;
    cache_.BeginGroup();
    if (!outermost)
        return;
    groupFailed_ = false;
    const int rc = Step(statements_.begin);
    if (rc != SQLITE_DONE) {
        Log::Error("preference store " + path_ +
                   ": could not begin a group of writes: " + ErrorText(db_, rc));
        groupFailed_ = true;
    }
}

void SqlitePreferenceStore::CommitGroup() {
    if (cache_.groupDepth() == 0)
        return;
    const bool outermost = cache_.groupDepth() == 1;
    const bool doomed = cache_.groupDoomed();
    cache_.CommitGroup();
    if (outermost)
        EndGroup(!doomed);
}

void SqlitePreferenceStore::AbandonGroup() {
    if (cache_.groupDepth() == 0)
        return;
    const bool outermost = cache_.groupDepth() == 1;
    cache_.AbandonGroup();
    // An inner abandon leaves the transaction open; the outermost end rolls it back.
    if (outermost)
        EndGroup(false);
}

void SqlitePreferenceStore::EndGroup(bool commit) {
    if (commit && !groupFailed_) {
        const int rc = Step(statements_.commit);
        if (rc == SQLITE_DONE)
            return;
        Log::Error(
            "preference store " + path_ +
            ": could not commit a group of writes, none of them is stored: " + ErrorText(db_, rc));
    } else if (commit) {
        Log::Error("preference store " + path_ +
                   ": a write of the group failed, so none of the group's writes is stored");
    }
    groupFailed_ = false;
    // SQLite may have rolled back by itself already (after an I/O error, say).
    if (!sqlite3_get_autocommit(db_)) {
        const int rc = Step(statements_.rollback);
        if (rc != SQLITE_DONE) {
            Log::Error("preference store " + path_ +
                       ": could not roll back a group of writes: " + ErrorText(db_, rc));
        }
    }
}

int SqlitePreferenceStore::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

void SqlitePreferenceStore::WriteFailed(const std::string& key, const char* action, int code) {
    Log::Error("preference store " + path_ + ": could not " + action + " key \"" + key +
               "\": " + ErrorText(db_, code));
    // Inside a group the rest of it is not stored either: it commits whole or not at all.
    if (cache_.groupDepth() > 0)
        groupFailed_ = true;
}

}  // namespace eng

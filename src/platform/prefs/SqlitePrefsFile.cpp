/*
 * Opens one SQLite file as a preference store and refuses whatever it can't vouch for. TryOpen
 * first only looks: it checks the file's integrity, its application id and the shape of its prefs
 * table, and settles on a verdict. Then it changes settings, creates or marks what is lacking,
 * loads the rows into a cache and prepares the write statements. A ConnectionGuard holds the
 * connection and its statements all the while, so an early return closes them, and `out` is filled
 * only on Ok.
 */
#include "platform/prefs/SqlitePrefsFile.h"

#include <sqlite3.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace eng {
namespace {

// How long a statement waits for another process's lock before failing.
constexpr int kBusyTimeoutMs = 1000;

// HasOurTableShape lists the same columns in the same order. Changing one without the other makes
// a store created here come out as Damaged at its next open.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "ivalue INTEGER, fvalue REAL, svalue TEXT)";
// An update in place: the key's index entry stays as it is, so a commit changes one page.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ivalue = excluded.ivalue, "
    "fvalue = excluded.fvalue, svalue = excluded.svalue";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
// ReadRow reads these columns by position, 0 for key to 4 for svalue, so their order matters.
constexpr const char* kSelectAll = "SELECT key, type, ivalue, fvalue, svalue FROM prefs";

using Rows = std::vector<std::vector<std::string>>;

// Finalizes statements and closes the connection unless released.
class ConnectionGuard {
public:
    // Statements are finalized before the connection is closed. Finalizing a null statement does
    // nothing, so one that failed to prepare may be in the list too.
    ConnectionGuard() = default;
    ~ConnectionGuard() {
        for (sqlite3_stmt* s : statements_)
            sqlite3_finalize(s);
        if (db_)
            sqlite3_close_v2(db_);
    }
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    // sqlite3_open_v2 usually hands back a handle even when it fails. Writing it straight into the
    // guard gets it closed in that case as well.
    sqlite3** slot() { return &db_; }
    sqlite3* db() const { return db_; }
    void Own(sqlite3_stmt* statement) { statements_.push_back(statement); }
    // Forgets the handles without closing them; from here on the caller must finalize and close.
    void Release() {
        db_ = nullptr;
        statements_.clear();
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

bool IsDamage(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT. Comparing the whole code would miss such variants.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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
        // Without a result list the statement is still stepped to its end, so that it takes full
        // effect and late errors are seen.
        if (!rows)
            continue;
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // A NULL column becomes an empty text, which keeps the later columns at their
            // positions.
            const unsigned char* text = sqlite3_column_text(statement, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows->push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool HasOurTableShape(const Rows& columns) {
    // Each row is name, upper-cased type and primary key position. The whole list is compared, so
    // an extra, missing or reordered column fails.
    static const Rows expected = {{"key", "TEXT", "1"},
                                  {"type", "INTEGER", "0"},
                                  {"ivalue", "INTEGER", "0"},
                                  {"fvalue", "REAL", "0"},
                                  {"svalue", "TEXT", "0"}};
    return columns == expected;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its size, since fetching may convert the value and change its
    // length. Building the string from the size keeps zero bytes inside it.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// Reads one row of prefs; false for a row whose type or value column makes no sense.
bool ReadRow(sqlite3_stmt* row, MemoryPreferenceStore& cache) {
    const std::string key = ColumnText(row, 0);
    // SQLite lets a column hold values of other types than its declared one, so the stored type is
    // checked before each read instead of accepting a silent conversion.
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER)
        return false;
    switch (sqlite3_column_int64(row, 1)) {
        case SqlitePrefsFile::kTypeInt: {
            if (sqlite3_column_type(row, 2) != SQLITE_INTEGER)
                return false;
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            // SQLite integers have 64 bits. With a 32-bit int, a stored 3000000000 is rejected
            // here, where a bare cast would change its value.
            if (value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max()) {
                return false;
            }
            cache.Set(key, static_cast<int>(value));
            return true;
        }
        case SqlitePrefsFile::kTypeFloat: {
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
        case SqlitePrefsFile::kTypeString:
            if (sqlite3_column_type(row, 4) != SQLITE_TEXT)
                return false;
            cache.Set(key, ColumnText(row, 4));
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string SqlitePrefsFile::ErrorText(sqlite3* db, int code) {
    // With a connection the text describes its latest call, so this must run before another call
    // on it. Without one, only the code can be put into words.
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return std::string(text ? text : "unknown error") + " (SQLite code " + std::to_string(code) +
           ")";
}

SqlitePrefsFile::Verdict SqlitePrefsFile::TryOpen(const std::string& path, bool create, Opened& out,
                                                  std::string& reason) {
    ConnectionGuard guard;
    // Without the create flag a missing file is an error, reported as Failed, and no new file
    // appears.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), guard.slot(), flags, nullptr);
    // Turns a failed step into reason and verdict: a damage code gives Damaged, all else, such as
    // a lock or an I/O error, gives Failed.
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
    // SQLite may fall back to a read-only connection when it can't get write access, and still
    // report success.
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
    // A file that isn't a database is found out here, as opening alone doesn't read it. Damage can
    // come back as an error code or as a result row other than "ok", so both are tested.
    if ((rc = Query(db, "PRAGMA quick_check", &rows)) != SQLITE_OK) {
        return failure("cannot read it", rc);
    }
    if (rows.empty() || rows[0].empty() || rows[0][0] != "ok") {
        reason = "integrity check failed: " + (rows.empty() || rows[0].empty() ? "" : rows[0][0]);
        return Verdict::Damaged;
    }
    rows.clear();
    if ((rc = Query(db, "PRAGMA application_id", &rows)) != SQLITE_OK) {
        return failure("cannot read its header", rc);
    }
    const long long applicationId = std::stoll(rows.at(0).at(0));
    rows.clear();
    if ((rc = Query(db, "SELECT count(*) FROM sqlite_master", &rows)) != SQLITE_OK) {
        return failure("cannot read its schema", rc);
    }
    // No schema entries at all: a file just created, or a database nothing was ever put in.
    const bool empty = rows.at(0).at(0) == "0";
    bool ourTable = false;
    if (!empty) {
        Rows kind;
        Rows columns;
        // The type is asked for as well, because a view named prefs would also list columns.
        if ((rc = Query(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'", &kind)) !=
                SQLITE_OK ||
            (rc = Query(db,
                        "SELECT name, upper(type), pk FROM pragma_table_info('prefs') "
                        "ORDER BY cid",
                        &columns)) != SQLITE_OK) {
            return failure("cannot read its schema", rc);
        }
        ourTable = kind == Rows{{"table"}} && HasOurTableShape(columns);
    }
    const bool marked = applicationId == kApplicationId;
    // With id 0, an empty file or one with our table passes and is marked below; id 0 with other
    // tables is Foreign, and so is an id such as 7, whatever the tables.
    if (!marked && (applicationId != 0 || (!empty && !ourTable))) {
        // A healthy database of another program: never ours to change or move.
        rows.clear();
        // The result code is ignored: the names only fill the message, and the verdict is already
        // settled.
        Query(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name LIMIT 5",
              &rows);
        std::string tables;
        for (const auto& row : rows)
            tables += (tables.empty() ? "" : ", ") + row.at(0);
        reason = "it is an SQLite database of another program (application id " +
                 std::to_string(applicationId) + ", tables: " + (tables.empty() ? "none" : tables) +
                 "), not a preference store of this game";
        return Verdict::Foreign;
    }
    if (marked && !empty && !ourTable) {
        reason = "it is a store of ours without a prefs table of the expected shape";
        return Verdict::Damaged;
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
    const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId);
    if (!marked && (rc = Query(db, mark.c_str(), nullptr)) != SQLITE_OK) {
        return failure("cannot mark it as a preference store", rc);
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    // Owned before the result is tested, so that the failure return needs no cleanup of its own.
    guard.Own(select);
    if (rc != SQLITE_OK)
        return failure("cannot read the prefs table", rc);
    MemoryPreferenceStore cache;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // A bad row costs only its own entry: it is left out of the cache, stays in the file, and
        // loading goes on.
        if (!ReadRow(select, cache)) {
            Log::Warning("preference store " + path + ": ignored the unreadable entry \"" +
                         ColumnText(select, 0) + "\"");
        }
    }
    if (rc != SQLITE_DONE)
        return failure("cannot read the prefs table", rc);

    SqlitePrefsStatements statements;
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
    // The select isn't handed over, and Release drops the guard's list without finalizing, so it
    // is finalized by hand just before.
    sqlite3_finalize(select);
    guard.Release();
    out.db = db;
    out.statements = statements;
    out.cache = std::move(cache);
    return Verdict::Ok;
}

}  // namespace eng

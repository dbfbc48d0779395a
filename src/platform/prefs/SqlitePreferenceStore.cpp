/*
 * Serves reads from an in-memory cache and writes each change through to an SQLite file. Open
 * checks the path, moves a damaged file aside and builds the store. A write changes the cache
 * first, then StoreKey copies the key's cached state into the database. Keys that could not be
 * stored collect in unsaved_ and go along with a later write or group. A write group maps to one
 * SQLite transaction, with the cache keeping the nesting depth and the undo record.
 */
#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/DamagedStoreFile.h"
#include "platform/prefs/SqlitePrefsFile.h"

namespace eng {
namespace {

using Verdict = SqlitePrefsFile::Verdict;
// These codes are bound as the second parameter of the upsert to mark which value parameter is
// filled.
constexpr int kTypeInt = SqlitePrefsFile::kTypeInt;
constexpr int kTypeFloat = SqlitePrefsFile::kTypeFloat;
constexpr int kTypeString = SqlitePrefsFile::kTypeString;

std::string ErrorText(sqlite3* db, int code) {
    return SqlitePrefsFile::ErrorText(db, code);
}

// Sets the caller's message, logs it and returns null, so that Open can report and leave in one
// statement.
std::unique_ptr<SqlitePreferenceStore> Fail(std::string& message, std::string text) {
    message = std::move(text);
    Log::Error(message);
    return nullptr;
}

}  // namespace

// Returns null on failure, with the reason in message. A store together with a non-empty message
// means that a damaged file was moved aside and the store starts fresh. Both pointers may be null.
std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path,
                                                                   std::string* message,
                                                                   bool* foreign) {
    if (foreign)
        *foreign = false;
    std::string ignored;
    std::string& note = message ? *message : ignored;
    note.clear();
    const std::string prefix = "preference store " + path + ": ";
    namespace fs = std::filesystem;

    if (path.empty())
        return Fail(note, "preference store: no path given");
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // The type is tested instead of the error code, because a missing file is a normal case here;
    // none means that the status itself could not be found out.
    if (status.type() == fs::file_type::none) {
        return Fail(note, prefix + "cannot inspect it: " + error.message());
    }
    const bool exists = status.type() != fs::file_type::not_found;
    if (exists && status.type() != fs::file_type::regular) {
        return Fail(note, prefix + "it exists but is not a regular file");
    }
    if (!exists) {
        const fs::path parent = fs::path(path).parent_path();
        // create_directories also returns false when the folder already exists, so only false
        // together with an error is a failure. A bare file name has no parent and skips this.
        if (!parent.empty() && !fs::create_directories(parent, error) && error) {
            return Fail(note, prefix + "cannot create the folder " + parent.string() + ": " +
                                  error.message());
        }
    }

    // This has to be taken before TryOpen, since opening the file may itself create companions.
    const std::vector<bool> companionsBefore = DamagedStoreFile::ExistingCompanions(path);
    SqlitePrefsFile::Opened opened;
    std::string reason;
    Verdict verdict = SqlitePrefsFile::TryOpen(path, !exists, opened, reason);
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
        // The path is vacant after the move, so this second try asks for a new file. It is made
        // once; if it fails, the message still tells where the old file went.
        verdict = SqlitePrefsFile::TryOpen(path, true, opened, reason);
        if (verdict != Verdict::Ok) {
            return Fail(note, report + ", but the fresh store failed: " + reason);
        }
        note = report;
        Log::Error(report);
    } else if (verdict == Verdict::Foreign) {
        // The file belongs to something else, so only the companions that our look at it created
        // are cleared away.
        DamagedStoreFile::RemoveOwnCompanions(path, companionsBefore);
        if (foreign)
            *foreign = true;
        return Fail(note, prefix + reason + "; left as it is");
    } else if (verdict == Verdict::Failed) {
        return Fail(note, prefix + reason);
    }
    return std::unique_ptr<SqlitePreferenceStore>(
        new SqlitePreferenceStore(path, opened.db, opened.statements, std::move(opened.cache)));
}

// Takes over the connection and the prepared statements; the destructor finalizes and closes them.
SqlitePreferenceStore::SqlitePreferenceStore(std::string path, sqlite3* db,
                                             SqlitePrefsStatements statements,
                                             MemoryPreferenceStore cache)
    : path_(std::move(path)), db_(db), statements_(statements), cache_(std::move(cache)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // A group still open here was never committed: closing rolls it back.
    for (sqlite3_stmt* s : {statements_.upsert, statements_.remove, statements_.begin,
                            statements_.commit, statements_.rollback})
        sqlite3_finalize(s);
    const int rc = sqlite3_close_v2(db_);
    if (rc != SQLITE_OK) {
        // The text comes from the code alone, as the handle has been given up to the close call.
        Log::Error("preference store " + path_ + ": closing failed: " + ErrorText(nullptr, rc));
    }
}

// This and the other read methods ask only the cache, so they see values whose save failed and
// writes of a group that is still open.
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
    // The cache must change first, because StoreKey reads the value back from it.
    cache_.Set(key, value);
    Store(key, "write");
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    // Once the key is gone from the cache, StoreKey finds no type for it and runs the remove
    // statement.
    cache_.DeleteKey(key);
    Store(key, "delete");
}

// Takes one of three ways: inside a group the key joins the open transaction; with earlier
// failures pending it is stored together with them; otherwise it is a single statement that
// commits by itself.
void SqlitePreferenceStore::Store(const std::string& key, const char* action) {
    if (cache_.groupDepth() > 0) {
        // The key is noted even when the group has already failed, so that EndGroup can put it
        // among the unsaved ones.
        groupKeys_.insert(key);
        if (groupFailed_)
            return;  // the open group is not stored (logged at its end)
        const int rc = StoreKey(key);
        if (rc != SQLITE_DONE)
            WriteFailed(key, action, rc);
        return;
    }
    if (!unsaved_.empty()) {
        // If "a" failed earlier and "b" is written now, the set becomes {a, b} and both are tried
        // in one transaction.
        unsaved_.insert(key);
        StoreWithUnsaved();
        return;
    }
    const int rc = StoreKey(key);
    if (rc != SQLITE_DONE) {
        unsaved_.insert(key);
        WriteFailed(key, action, rc);
    }
}

// Brings the database row for a key in line with the cache: an upsert if the key is there, a
// removal if not. Returns SQLITE_DONE on success, else the code of the first bind or step that
// failed.
int SqlitePreferenceStore::StoreKey(const std::string& key) {
    const std::optional<Type> type = cache_.TypeOf(key);
    sqlite3_stmt* s = type ? statements_.upsert : statements_.remove;
    // Declared out here because SQLITE_STATIC makes SQLite use the buffer without copying it, so
    // it must live until the step is done.
    std::string text;
    // The explicit length lets a key contain zero bytes; the string value below is bound the same
    // way.
    int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK && type == Type::Int) {
        rc = sqlite3_bind_int(s, 2, kTypeInt);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_int(s, 3, cache_.GetInt(key));
    } else if (rc == SQLITE_OK && type == Type::Float) {
        rc = sqlite3_bind_int(s, 2, kTypeFloat);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_double(s, 4, static_cast<double>(cache_.GetFloat(key)));
    } else if (rc == SQLITE_OK && type == Type::String) {
        text = cache_.GetString(key);
        rc = sqlite3_bind_int(s, 2, kTypeString);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text64(s, 5, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    // Reset makes the statement ready for the next key. Clearing the bindings drops pointers to
    // local text and keeps an old value out of the next row: after a float in parameter 4, an int
    // write fills only 3 and leaves 4 null.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}

// Stores every pending key in a transaction of its own, all or none. It runs only outside a group,
// since SQLite does not nest BEGIN. On failure unsaved_ stays whole, so the next write tries
// again.
void SqlitePreferenceStore::StoreWithUnsaved() {
    int rc = Step(statements_.begin);
    for (auto it = unsaved_.begin(); rc == SQLITE_DONE && it != unsaved_.end(); ++it)
        rc = StoreKey(*it);
    if (rc == SQLITE_DONE)
        rc = Step(statements_.commit);
    if (rc == SQLITE_DONE) {
        SaveSucceeded();
        return;
    }
    // The error text is taken before the rollback, because a further call on the connection
    // replaces its last error.
    const std::string text = "preference store " + path_ + ": could not store " +
                             std::to_string(unsaved_.size()) +
                             " unsaved keys, tried again with this write: " + ErrorText(db_, rc);
    Log::Error(text);
    SaveFailed(text);
    RollBackIfOpen();
}

void SqlitePreferenceStore::BeginGroup() {
    // Read before the cache raises its depth; only the outermost begin starts a transaction.
    const bool outermost = cache_.groupDepth() == 0;
    cache_.BeginGroup();
    if (!outermost)
        return;
    groupFailed_ = false;
    groupKeys_.clear();
    const int rc = Step(statements_.begin);
    if (rc != SQLITE_DONE) {
        Log::Error("preference store " + path_ +
                   ": could not begin a group of writes: " + ErrorText(db_, rc));
        // Marking the group as failed makes Store skip the database. Without a transaction each
        // write would otherwise commit by itself and break the all-or-nothing rule.
        groupFailed_ = true;
    }
}

void SqlitePreferenceStore::CommitGroup() {
    if (cache_.groupDepth() == 0)
        return;
    // Depth and doomed mark are read first, because the cache's commit lowers the one and clears
    // the other.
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

// Ends the outermost group after the cache has closed its own. With commit false the transaction
// is only rolled back, and no failed save is counted.
void SqlitePreferenceStore::EndGroup(bool commit) {
    if (commit && !groupFailed_) {
        // Keys whose earlier save failed go with the group (those it wrote are in it already).
        int rc = SQLITE_DONE;
        // A key in both sets was already written by this group with its latest value, so it is
        // skipped.
        for (auto it = unsaved_.begin(); rc == SQLITE_DONE && it != unsaved_.end(); ++it)
            if (!groupKeys_.count(*it))
                rc = StoreKey(*it);
        if (rc == SQLITE_DONE)
            rc = Step(statements_.commit);
        if (rc == SQLITE_DONE) {
            groupKeys_.clear();
            // The commit covered the group's keys and the older unsaved ones, so the whole pending
            // set can be cleared.
            SaveSucceeded();
            return;
        }
        const std::string text =
            "preference store " + path_ +
            ": could not commit a group of writes, none of them is stored: " + ErrorText(db_, rc);
        Log::Error(text);
        SaveFailed(text);
    } else if (commit) {
        const std::string text = "preference store " + path_ + ": a write of the group failed (" +
                                 groupError_ + "), so none of the group's writes is stored";
        Log::Error(text);
        SaveFailed(text);
    }
    // A committed group that failed leaves its values in the cache: they are stored later.
    if (commit)
        unsaved_.insert(groupKeys_.begin(), groupKeys_.end());
    // The keys of an abandoned group are dropped without becoming unsaved, as the cache has its
    // earlier values back. The sets are cleared only after the copy above.
    groupFailed_ = false;
    groupKeys_.clear();
    groupError_.clear();
    RollBackIfOpen();
}

void SqlitePreferenceStore::RollBackIfOpen() {
    // SQLite may have rolled back by itself already (after an I/O error, say).
    if (sqlite3_get_autocommit(db_))
        return;
    const int rc = Step(statements_.rollback);
    if (rc != SQLITE_DONE) {
        Log::Error("preference store " + path_ +
                   ": could not roll back a group of writes: " + ErrorText(db_, rc));
    }
}

void SqlitePreferenceStore::SaveFailed(std::string text) {
    saveFailure_ = std::move(text);
    ++failedSaves_;
}

// Call this only after a commit that included every key of unsaved_, since it forgets them all.
// The log line appears only when a failure had been reported before.
void SqlitePreferenceStore::SaveSucceeded() {
    unsaved_.clear();
    if (saveFailure_.empty())
        return;
    saveFailure_.clear();
    Log::Info("preference store " + path_ + ": saving works again; every change is stored");
}

int SqlitePreferenceStore::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    // The reset lets the statement run again; the code is kept from the step itself.
    sqlite3_reset(statement);
    return rc;
}

void SqlitePreferenceStore::WriteFailed(const std::string& key, const char* action, int code) {
    const std::string text = "preference store " + path_ + ": could not " + action + " key \"" +
                             key + "\": " + ErrorText(db_, code);
    Log::Error(text);
    // Inside a group the rest of it is not stored either: it commits whole or not at all.
    if (cache_.groupDepth() > 0) {
        // The failure is not counted here: EndGroup reports it once if the group is committed,
        // however many writes it had. Outside a group it counts at once.
        groupFailed_ = true;
        groupError_ = text;
    } else {
        SaveFailed(text);
    }
}

}  // namespace eng

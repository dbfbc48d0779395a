#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/SqlitePrefsFile.h"

struct sqlite3;

namespace eng {

// The preference store of the desktop game: one SQLite file in WAL mode, table
//   prefs(key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER, fvalue REAL, svalue TEXT)
// with type 0 = int (ivalue), 1 = float (fvalue, stored as REAL, never as text), 2 = string
// (svalue). Every Set and DeleteKey outside a write group is its own committed transaction
// before it returns; inside a group (PrefsTransaction) the group's writes commit together.
// Every value is loaded into an in-memory cache at open and reads are answered from it,
// so reading every frame costs a hash lookup. Keys and texts may hold any bytes.
//
// Durability: synchronous=NORMAL under WAL. A committed write is in the WAL file (handed
// to the kernel by write()) before Set returns, so it survives the process being killed,
// SIGKILL included. What NORMAL gives up against FULL is an fsync per commit: after an OS
// crash or power cut the last few commits may be lost (the file stays consistent, rolled
// back to an earlier commit). FULL would keep them too, at the price of an fsync, several
// milliseconds on a desktop disk, on the game's main thread for every write.
//
// A float NaN is stored as NULL (SQLite's own rule) and read back as a quiet NaN; the sign
// of a zero is not kept.
//
// Not thread-safe: use one store from the main thread. The open store holds the file in
// exclusive locking mode (one lock for its whole life, instead of lock calls on every
// commit), so a second process cannot open the same file until the first closes it or
// dies; its Open fails with "locked".
class SqlitePreferenceStore : public PreferenceStore {
public:
    // Opens the store at `path`, creating its parent folders and the file as needed.
    //
    // Our stores are marked in the database header (SqlitePrefsFile::kApplicationId); a
    // store made before the mark is recognised by the prefs table of the shape above.
    // A healthy database of another program (another application id, or no mark and no
    // such table) is refused: the result is null, `*foreign` is set, `*message` names the
    // file and what it is, and the file is left exactly as it was.
    //
    // A file that exists but cannot be read as a database (not a database, a truncated or
    // corrupt one, or one of ours whose prefs table is gone or reshaped) is renamed
    // aside to "<path>.damaged-<UTC time as YYYYMMDDTHHMMSSZ>" (with "-2", "-3", ... added
    // when that name is taken; its -wal/-shm/-journal companions are renamed with it), and
    // a fresh store is started at `path`. `*message` then names both paths, and the same
    // line goes to the log (stderr). Nothing else ever deletes or overwrites the file: when
    // it can't be opened for another reason (locked, read-only, unreadable, a folder) or no
    // fresh file can be created (e.g. the folder is not writable), the result is null,
    // `*message` names the path and the reason (also logged), and the file is left as it is.
    //
    // On a clean open `*message` is cleared. `message` may be null.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path,
                                                       std::string* message,
                                                       bool* foreign = nullptr);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key,
                          const std::string& defaultValue = "") const override;

    // A write that fails (disk full, I/O error, locked by another process for more than a
    // second) is logged with the key and the reason, never thrown; the value still holds in
    // this run's cache, and the key is kept as unsaved: every later write (or group) stores
    // the unsaved keys with it, in one transaction, until that succeeds. Meanwhile
    // SaveFailure says what failed.
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) const override;
    std::optional<Type> TypeOf(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;

    // A group is one SQLite transaction, committed when the outermost scope ends. Reads in
    // it see its writes (the cache holds them); abandoning it, or a failed write or commit
    // in it (logged), stores none of its writes. After an abandon the cache holds the
    // committed values again; after a failed write or commit it keeps the group's values
    // for this run, as a failed single write does.
    void BeginGroup() override;
    void CommitGroup() override;
    void AbandonGroup() override;

    std::string SaveFailure() const override { return saveFailure_; }
    int FailedSaves() const override { return failedSaves_; }

    const std::string& path() const { return path_; }

private:
    SqlitePreferenceStore(std::string path, sqlite3* db, SqlitePrefsStatements statements,
                          MemoryPreferenceStore cache);

    void Write(const std::string& key, const MemoryPreferenceStore::Value& value);
    // Stores the cached value of `key` (or its removal): alone, in the open group, or,
    // outside a group while keys are unsaved, together with them.
    void Store(const std::string& key, const char* action);
    // One key's statement, without a commit; SQLITE_DONE on success.
    int StoreKey(const std::string& key);
    // The unsaved keys in one transaction.
    void StoreWithUnsaved();
    void RollBackIfOpen();
    void WriteFailed(const std::string& key, const char* action, int code);
    void SaveFailed(std::string text);
    void SaveSucceeded();
    void EndGroup(bool commit);
    static int Step(sqlite3_stmt* statement);

    std::string path_;
    sqlite3* db_;
    SqlitePrefsStatements statements_;
    MemoryPreferenceStore cache_;      // every value, and the open group's bookkeeping
    bool groupFailed_ = false;         // the open group cannot be stored whole any more
    std::set<std::string> groupKeys_;  // written in the open group
    std::set<std::string> unsaved_;    // written, but their last save failed
    std::string groupError_;           // the failed write of the open group
    std::string saveFailure_;
    int failedSaves_ = 0;
};

}  // namespace eng

#pragma once

#include <string>

#include "platform/prefs/MemoryPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The prepared statements SqlitePreferenceStore runs, made once at open.
struct SqlitePrefsStatements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
};

// Opening the file of a SqlitePreferenceStore: checks that it is a readable store of ours
// before changing anything in it, sets it up (exclusive locking, WAL, synchronous=NORMAL,
// the prefs table in a new file), loads every value and prepares the statements.
class SqlitePrefsFile {
public:
    // Damaged: the file cannot be read as a database, or it is ours and broken. Foreign: a
    // healthy database of another program, to be left exactly as it is. Failed: it could
    // not be opened or created for another reason, and must be left alone.
    enum class Verdict { Ok, Damaged, Foreign, Failed };

    // Our stores carry this in the database header (PRAGMA application_id, "DLRP"); a store
    // made before the mark is recognised by its prefs table and marked at open.
    static constexpr int kApplicationId = 0x444C5250;

    // What a successful TryOpen hands over to the store, which then owns it.
    struct Opened {
        sqlite3* db = nullptr;
        SqlitePrefsStatements statements;
        MemoryPreferenceStore cache;
    };

    // Values of the prefs.type column.
    static constexpr int kTypeInt = 0;
    static constexpr int kTypeFloat = 1;
    static constexpr int kTypeString = 2;

    // Opens (with create, creates) the database at path; on Failed or Damaged, `reason`
    // says why and nothing is left open.
    static Verdict TryOpen(const std::string& path, bool create, Opened& out, std::string& reason);

    // SQLite's message for code (of db's last call when db is given), with the code.
    static std::string ErrorText(sqlite3* db, int code);
};

}  // namespace eng

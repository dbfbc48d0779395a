/*
 * Checks the preference stores in three ways. A typed contract suite runs the same checks on the
 * memory store and the SQLite store, most of them once before and once after a reopen. The SQLite
 * tests then cover what happens on disk: which files are accepted, which are moved aside as
 * damaged, which are refused as another program's, and what survives a killed process or a failed
 * write. They compare raw bytes and query the file through the plain C API, so that the store is
 * not its own witness. The last tests set environment variables to check the default path.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "PreferenceTestFiles.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferencePaths.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/SqlitePrefsFile.h"

namespace {

namespace fs = std::filesystem;
using eng::MemoryPreferenceStore;
using eng::PreferenceStore;
using eng::SqlitePreferenceStore;
using Type = PreferenceStore::Type;

// Replaces whatever the file held. The length comes from the string, so NUL bytes are written too;
// the parent folder must already exist.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs a statement against a file with the raw C API; returns the first column of each row.
std::vector<std::string> RawQuery(const std::string& path, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // EXPECT is used because ASSERT needs a function that returns void. The open creates a missing
    // file, so callers can also build databases with this.
    EXPECT_EQ(
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in the text is compiled, as no tail pointer is passed. Callers with
    // several statements make one call for each.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // SQLite turns numbers into text here, so callers compare with strings such as "4000". An
        // SQL NULL comes back as a null pointer and is reported as the word NULL.
        const unsigned char* text = sqlite3_column_text(statement, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
    // The statement must be finalized first, or sqlite3_close refuses with SQLITE_BUSY and the
    // file stays open. When the last connection to a WAL database closes, SQLite normally copies
    // the WAL into the main file and deletes it.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The files in folder whose names start with prefix.
std::vector<std::string> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The order of the results is whatever the folder gives.
        if (name.rfind(prefix, 0) == 0)
            found.push_back(entry.path().string());
    }
    return found;
}

// Keys that a naive SQL text or a C string would get wrong.
std::vector<std::string> UnusualKeys() {
    // Some keys come in near pairs: "_" and "%" are wildcards in a LIKE pattern, and two car keys
    // differ only in case. The key with a NUL gives its length, 10, because a plain literal would
    // end after "nul".
    return {"",
            " ",
            "with space",
            " leading and trailing ",
            "it's",
            "\"double\"",
            "'; DROP TABLE prefs; --",
            "under_score",
            "under%score",
            "CarPurchased_Car 01",
            "carpurchased_car 01",
            "back\\slash",
            "new\nline\ttab",
            std::string("nul\0inside", 10),
            "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",  // Cyrillic
            "\xE8\xBB\x8A \xF0\x9F\x9A\x97",     // CJK and an emoji
            std::string(1000, 'k')};
}

// ---------------------------------------------------------------------------------------
// The contract, run against both stores. Reopen() is a no-op for the memory store and a
// close and open of the same file for the SQLite store, so every check also runs on what
// was read back from disk.

template <typename Backend>
class PreferenceStoreContract : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(backend_.store, nullptr); }
    // Fetch this anew after Reopen, since a reference taken before it may belong to a store that
    // has been closed.
    PreferenceStore& store() { return *backend_.store; }
    void Reopen() {
        backend_.Reopen();
        // A failure here returns only from Reopen, not from the test that called it.
        ASSERT_NE(backend_.store, nullptr);
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own backend.
    Backend backend_;
};

using Backends = testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PreferenceStoreContract, Backends, BackendNames);

TYPED_TEST(PreferenceStoreContract, AbsentKeysGiveTheCallersDefault) {
    // The first pass reads a new store and the second one a reopened store, so a read that quietly
    // saved its default would show up.
    for (int pass = 0; pass < 2; ++pass) {
        PreferenceStore& s = this->store();
        EXPECT_EQ(s.GetInt("MyWallet"), 0);
        EXPECT_EQ(s.GetInt("MyWallet", 3000), 3000);
        EXPECT_EQ(s.GetFloat("volume"), 0.0f);
        EXPECT_EQ(s.GetFloat("volume", 0.75f), 0.75f);
        EXPECT_EQ(s.GetString("tROASbanner"), "");
        EXPECT_EQ(s.GetString("tROASbanner", "0"), "0");
        // The reads above were given defaults such as 3000, and none of them may have created the
        // key.
        EXPECT_FALSE(s.HasKey("MyWallet"));
        EXPECT_EQ(s.TypeOf("MyWallet"), std::nullopt);
        s.DeleteKey("MyWallet");  // deleting an absent key is harmless
        this->Reopen();
    }
}

TYPED_TEST(PreferenceStoreContract, IntsRoundTrip) {
    const std::vector<int> values = {
        0, 1, -1, 3000, 4000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (std::size_t i = 0; i < values.size(); ++i) {
        this->store().SetInt("int" + std::to_string(i), values[i]);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string key = "int" + std::to_string(i);
            // The default 12345 is not among the values, so a lost key cannot pass as a stored
            // one.
            EXPECT_EQ(this->store().GetInt(key, 12345), values[i]) << key;
            EXPECT_EQ(this->store().TypeOf(key), Type::Int) << key;
        }
        this->Reopen();
    }
}

TYPED_TEST(PreferenceStoreContract, FloatsRoundTripExactly) {
    // Each float, the smallest denormal included, fits a double exactly, so a trip through an
    // SQLite REAL must give back the same value. That is why the checks use plain equality with no
    // tolerance.
    const std::vector<float> values = {0.0f,
                                       1.5f,
                                       -2.25f,
                                       0.1f,
                                       3.14159265f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::epsilon(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < values.size(); ++i) {
        this->store().SetFloat("float" + std::to_string(i), values[i]);
    }
    // NaN is kept out of the list because it never equals itself. SQLite stores a bound NaN as
    // NULL, so the store has to keep the type apart from the value to still report a float here.
    this->store().SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string key = "float" + std::to_string(i);
            EXPECT_EQ(this->store().GetFloat(key, 99.0f), values[i]) << key;
            EXPECT_EQ(this->store().TypeOf(key), Type::Float) << key;
        }
        EXPECT_TRUE(std::isnan(this->store().GetFloat("nan", 1.0f)));
        EXPECT_EQ(this->store().TypeOf("nan"), Type::Float);
        this->Reopen();
    }
}

TYPED_TEST(PreferenceStoreContract, StringsRoundTrip) {
    // The empty string must come back as itself and not as the default. The string with NULs has
    // length 11, which counts the NUL at its end as well as the one in the middle.
    const std::vector<std::string> values = {"",
                                             "0",
                                             "0.0042",
                                             "hello world",
                                             "it's \"quoted\"",
                                             "'); DELETE FROM prefs; --",
                                             std::string("nul\0inside\0", 11),
                                             "line\nbreak\r\n",
                                             "\xC3\xA9t\xC3\xA9 \xF0\x9F\x9A\x97",
                                             std::string(100000, 'x')};
    for (std::size_t i = 0; i < values.size(); ++i) {
        this->store().SetString("string" + std::to_string(i), values[i]);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string key = "string" + std::to_string(i);
            EXPECT_EQ(this->store().GetString(key, "default"), values[i]) << key;
            EXPECT_EQ(this->store().TypeOf(key), Type::String) << key;
        }
        this->Reopen();
    }
}

// No value is converted on reading: the int 7 is not widened to a float, and the string "12" is
// not parsed as a number.
TYPED_TEST(PreferenceStoreContract, ReadingAsAnotherTypeGivesTheDefault) {
    this->store().SetInt("i", 7);
    this->store().SetFloat("f", 2.5f);
    this->store().SetString("s", "12");
    for (int pass = 0; pass < 2; ++pass) {
        PreferenceStore& s = this->store();
        EXPECT_EQ(s.GetFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(s.GetString("i", "d"), "d");
        EXPECT_EQ(s.GetInt("f", -1), -1);
        EXPECT_EQ(s.GetString("f", "d"), "d");
        EXPECT_EQ(s.GetInt("s", -1), -1);
        EXPECT_EQ(s.GetFloat("s", -1.0f), -1.0f);
        // Reads with the wrong type must leave the values as they were.
        EXPECT_EQ(s.GetInt("i", -1), 7);
        EXPECT_EQ(s.GetFloat("f", -1.0f), 2.5f);
        EXPECT_EQ(s.GetString("s", "d"), "12");
        this->Reopen();
    }
}

// A key has one value and one type at a time, so writing another type must also make the old value
// unreadable. This is checked before and after a reopen, in case memory and file differ.
TYPED_TEST(PreferenceStoreContract, WritingAnotherTypeReplacesTheValue) {
    this->store().SetInt("k", 5);
    this->store().SetString("k", "five");
    EXPECT_EQ(this->store().TypeOf("k"), Type::String);
    EXPECT_EQ(this->store().GetInt("k", -1), -1);
    this->Reopen();
    EXPECT_EQ(this->store().TypeOf("k"), Type::String);
    EXPECT_EQ(this->store().GetString("k"), "five");
    EXPECT_EQ(this->store().GetInt("k", -1), -1);

    this->store().SetFloat("k", 5.5f);
    this->Reopen();
    EXPECT_EQ(this->store().TypeOf("k"), Type::Float);
    EXPECT_EQ(this->store().GetFloat("k"), 5.5f);
    EXPECT_EQ(this->store().GetString("k", "none"), "none");

    this->store().SetInt("k", 6);
    // Writing the same type twice must overwrite the first value, so 8 is read back and not 6.
    this->store().SetInt("k", 8);
    this->Reopen();
    EXPECT_EQ(this->store().TypeOf("k"), Type::Int);
    EXPECT_EQ(this->store().GetInt("k"), 8);
    EXPECT_EQ(this->store().GetFloat("k", -1.0f), -1.0f);
}

TYPED_TEST(PreferenceStoreContract, UnusualKeysAreDistinctAndKeptExactly) {
    const std::vector<std::string> keys = UnusualKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Values start at 100, so none of them equals the default of -1 and each key has its own.
        // Two keys treated as one would leave the earlier key with the later number.
        this->store().SetInt(keys[i], static_cast<int>(i) + 100);
        // The suffix gives each unusual key a second, string entry, so the odd characters are
        // tried in a key and in a value at once.
        this->store().SetString(keys[i] + "#s", "text of " + keys[i]);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE("key \"" + keys[i] + "\"");
            EXPECT_TRUE(this->store().HasKey(keys[i]));
            EXPECT_EQ(this->store().GetInt(keys[i], -1), static_cast<int>(i) + 100);
            EXPECT_EQ(this->store().GetString(keys[i] + "#s"), "text of " + keys[i]);
        }
        EXPECT_FALSE(this->store().HasKey("nul"));  // the part before the NUL is another key
        // Differs from a stored key only in the case of its last letter, so a lookup that ignores
        // case would find it.
        EXPECT_FALSE(this->store().HasKey("under_scorE"));
        this->Reopen();
    }
}

TYPED_TEST(PreferenceStoreContract, DeleteKeyRemovesOnlyThatKey) {
    this->store().SetInt("CarSold_Car 01", 1);
    this->store().SetInt("CarSold_Car 02", 1);
    this->store().SetString("it's", "x");
    // The neighbour differs in one digit and must stay; the key with an apostrophe would break SQL
    // that was pasted together from text.
    this->store().DeleteKey("CarSold_Car 01");
    this->store().DeleteKey("it's");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(this->store().HasKey("CarSold_Car 01"));
        EXPECT_EQ(this->store().TypeOf("CarSold_Car 01"), std::nullopt);
        EXPECT_EQ(this->store().GetInt("CarSold_Car 01", 9), 9);
        EXPECT_FALSE(this->store().HasKey("it's"));
        EXPECT_EQ(this->store().GetInt("CarSold_Car 02"), 1);
        this->Reopen();
    }
    this->store().SetFloat("CarSold_Car 01", 0.5f);  // a deleted key can be written again
    this->Reopen();
    EXPECT_EQ(this->store().GetFloat("CarSold_Car 01"), 0.5f);
}

TYPED_TEST(PreferenceStoreContract, HasKeyAndTypeOfFollowTheStoredValue) {
    // Zero and the empty string equal the built-in defaults, so presence cannot be judged from the
    // value that a getter returns.
    this->store().SetInt("a", 0);
    this->store().SetFloat("b", 0.0f);
    this->store().SetString("c", "");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(this->store().HasKey("a"));
        EXPECT_TRUE(this->store().HasKey("b"));
        EXPECT_TRUE(this->store().HasKey("c"));
        EXPECT_FALSE(this->store().HasKey("d"));
        EXPECT_EQ(this->store().TypeOf("a"), Type::Int);
        EXPECT_EQ(this->store().TypeOf("b"), Type::Float);
        EXPECT_EQ(this->store().TypeOf("c"), Type::String);
        EXPECT_EQ(this->store().TypeOf("d"), std::nullopt);
        this->Reopen();
    }
}

TYPED_TEST(PreferenceStoreContract, ManyKeys) {
    for (int i = 0; i < 500; ++i)
        this->store().SetInt("CarPurchased_Car " + std::to_string(i), i);
    this->store().Save();
    this->Reopen();
    for (int i = 0; i < 500; ++i) {
        // ASSERT stops at the first wrong key, which keeps one fault from printing 500 failures.
        ASSERT_EQ(this->store().GetInt("CarPurchased_Car " + std::to_string(i), -1), i);
    }
}

// ---------------------------------------------------------------------------------------
// SQLite only.

class SqlitePreferenceStoreTest : public testing::Test {
protected:
    // Some tests look for messages on stderr or in a child's output, so the echo must be on
    // whatever ran before.
    void SetUp() override { eng::Log::SetEcho(true); }

    // Must stay above path_: members are initialised in the order of their declaration, and path_
    // is built from this folder.
    TempFolder folder_;
    std::string path_ = folder_.File("prefs.sqlite");
};

TEST_F(SqlitePreferenceStoreTest, CreatesParentFoldersAndAWalDatabase) {
    // None of the folders below the temporary one exist yet, and one has a space in its name;
    // opening must make them all.
    const std::string nested = folder_.File("a/b c/dealer/prefs.sqlite");
    {
        auto store = OpenStore(nested);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->path(), nested);
        store->SetInt("MyWallet", 4000);
        store->SetFloat("f", 0.1f);
        store->SetString("s", "text");
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    // WAL mode is recorded in the database file, so a new connection that sets nothing still
    // reports it.
    EXPECT_EQ(RawQuery(nested, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // Floats are REAL in the file, not text.
    EXPECT_EQ(RawQuery(nested, "SELECT typeof(fvalue) FROM prefs WHERE key = 'f'"),
              std::vector<std::string>{"real"});
    // Widened to a double, 0.1f is about 0.10000000149, which differs from the double nearest 0.1.
    // The comparison is therefore false, and SQLite reports that as 0.
    EXPECT_EQ(RawQuery(nested, "SELECT fvalue = CAST(0.1 AS REAL) FROM prefs WHERE key = 'f'"),
              std::vector<std::string>{"0"});  // it is 0.1f widened, not the double 0.1
    EXPECT_EQ(RawQuery(nested, "SELECT ivalue FROM prefs WHERE key = 'MyWallet'"),
              std::vector<std::string>{"4000"});
}

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveCloseAndReopen) {
    {
        auto store = OpenStore(path_);
        ASSERT_NE(store, nullptr);
        store->SetInt("MyWallet", 1234);
        store->SetFloat("Volume", 0.8f);
        store->SetString("tROASinterstitial", "0.0031");
    }
    auto store = OpenStore(path_);
    ASSERT_NE(store, nullptr);
    // The default differs from the stored 1234, so a store that lost the value would return 3000
    // and fail.
    EXPECT_EQ(store->GetInt("MyWallet", 3000), 1234);
    EXPECT_EQ(store->GetFloat("Volume"), 0.8f);
    EXPECT_EQ(store->GetString("tROASinterstitial", "0"), "0.0031");
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileBecomesAFreshStore) {
    // SQLite takes a file of zero bytes as a new, empty database. It must not be treated as
    // damage, so no file may be moved aside.
    WriteFile(path_, "");
    {
        auto store = OpenStore(path_);
        ASSERT_NE(store, nullptr);
        store->SetInt("k", 1);
    }
    EXPECT_TRUE(FilesStartingWith(folder_.path(), "prefs.sqlite.damaged").empty());
    auto store = OpenStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("k"), 1);
}

TEST_F(SqlitePreferenceStoreTest, OtherTablesBesideOursAreKept) {
    { OpenStore(path_)->SetInt("k", 3); }
    // The store above was a temporary and closed at the end of its statement, so this connection
    // has the file to itself. The new table must not make the file look foreign or damaged.
    RawQuery(path_, "CREATE TABLE notes(text TEXT)");
    auto store = OpenStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("k"), 3);
    EXPECT_TRUE(FilesStartingWith(folder_.path(), "prefs.sqlite.damaged").empty());
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyPathIsAnError) {
    std::string message;
    EXPECT_EQ(SqlitePreferenceStore::Open("", &message), nullptr);
    // A caller learns the cause only through the message, so a null result must come with some
    // text.
    EXPECT_NE(message, "");
}

TEST_F(SqlitePreferenceStoreTest, AFolderInTheWayIsAnErrorNotDamage) {
    // A folder cannot be opened as a database, but it is not a broken store either: it must stay
    // in place and not be renamed.
    fs::create_directory(path_);
    std::string message;
    auto store = SqlitePreferenceStore::Open(path_, &message);
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(message.find(path_), std::string::npos) << message;
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_TRUE(FilesStartingWith(folder_.path(), "prefs.sqlite.damaged").empty());
}

TEST_F(SqlitePreferenceStoreTest, AParentThatIsAFileIsAnErrorNamingThePath) {
    const std::string blocker = folder_.File("blocker");
    WriteFile(blocker, "not a folder");
    const std::string path = blocker + "/dealer/prefs.sqlite";
    std::string message;
    auto store = SqlitePreferenceStore::Open(path, &message);
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(message.find(path), std::string::npos) << message;
    // The file that blocks the path belongs to someone else, so making the folders must not
    // replace or change it.
    EXPECT_EQ(ReadFile(blocker), "not a folder");
}

TEST_F(SqlitePreferenceStoreTest, AnUnwritableFolderIsAnErrorNamingThePath) {
    // File permissions do not hold root back, so the open would succeed and the test would prove
    // nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const fs::path locked = folder_.path() / "locked";
    fs::create_directory(locked);
    // Read and execute let the folder be listed and entered, but no file can be created in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string path = (locked / "prefs.sqlite").string();
    std::string message;
    auto store = SqlitePreferenceStore::Open(path, &message);
    // Permissions come back before any check, so the folder can be cleaned up whether or not the
    // checks pass.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(message.find(path), std::string::npos) << message;
}

TEST_F(SqlitePreferenceStoreTest, AReadOnlyFileIsAnErrorAndIsLeftAlone) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only files";
    { OpenStore(path_)->SetInt("k", 1); }
    // Taken once the store has closed, so the bytes are those at rest and can be compared exactly
    // later.
    const std::string before = ReadFile(path_);
    fs::permissions(path_, fs::perms::owner_read);
    std::string message;
    auto store = SqlitePreferenceStore::Open(path_, &message);
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(message.find(path_), std::string::npos) << message;
    EXPECT_EQ(ReadFile(path_), before);
    EXPECT_TRUE(FilesStartingWith(folder_.path(), "prefs.sqlite.damaged").empty());
}

// --- Damaged files ---------------------------------------------------------------------

// Builds a store file with some keys and returns its bytes, leaving no WAL beside it.
std::string MakeGoodStoreBytes(const std::string& path, int keys) {
    {
        auto store = OpenStore(path);
        // Each value is 200 copies of one letter, going round the alphabet: key 27 gets 'b'. With
        // 200 keys that makes 40000 bytes of text, enough to fill many pages.
        for (int i = 0; i < keys; ++i) {
            store->SetString("key " + std::to_string(i), std::string(200, 'a' + i % 26));
        }
    }
    // Read only after the block above has closed the store, when the main file holds all the rows.
    std::string bytes = ReadFile(path);
    fs::remove(path);
    return bytes;
}

// One way to spoil a store file, with the name that its test case gets.
struct Damage {
    const char* name;
    // Leaves a damaged file at path (scratch is a free path to build from).
    std::function<void(const std::string& path, const std::string& scratch)> make;
};

std::string Garbage(std::size_t size) {
    std::string bytes(size, '\0');
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. Unsigned
    // arithmetic wraps by definition, and the byte is taken from bits 16 to 23: the first state is
    // 3554416254, which gives 220.
    unsigned state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

const Damage kDamages[] = {
    {"GarbageBytes",
     [](const std::string& path, const std::string&) { WriteFile(path, Garbage(4096)); }},
    {"ShortGarbage", [](const std::string& path, const std::string&) { WriteFile(path, "{}\n"); }},
    {"TruncatedHeader",
     [](const std::string& path, const std::string& scratch) {
         // An SQLite header takes 100 bytes, so 50 bytes cut it in the middle although its opening
         // text is intact.
         WriteFile(path, MakeGoodStoreBytes(scratch, 3).substr(0, 50));
     }},
    {"HeaderPageOnly",
     [](const std::string& path, const std::string& scratch) {
         std::string bytes = MakeGoodStoreBytes(scratch, 200);
         // The header survives but describes a database of more pages than the file now holds.
         WriteFile(path, bytes.substr(0, 4096));
     }},
    {"CorruptPages",
     [](const std::string& path, const std::string& scratch) {
         std::string bytes = MakeGoodStoreBytes(scratch, 200);
         // The first 4096 bytes stay valid and the rest is overwritten, so the file keeps its
         // length and only its contents are wrong. The subtraction needs a file larger than 4096
         // bytes, which 200 keys ensure.
         const std::string junk = Garbage(bytes.size() - 4096);
         bytes.replace(4096, junk.size(), junk);
         WriteFile(path, bytes);
     }},
    {"OursWithoutItsTable",
     [](const std::string& path, const std::string&) {
         // Marked as a store of ours, but the table is gone: ours, and broken.
         RawQuery(path, "PRAGMA application_id = 1145852496");
         // The result is a healthy database as far as SQLite can tell. Only the mark together with
         // the missing table makes it damaged; without the mark it would count as foreign.
         RawQuery(path, "CREATE TABLE other(x)");
     }},
};

class DamagedPreferenceFileTest : public SqlitePreferenceStoreTest,
                                  public testing::WithParamInterface<Damage> {};

TEST_P(DamagedPreferenceFileTest, IsMovedAsideAndAFreshStoreStarts) {
    // The scratch file lies in the same folder, but its name does not start with the prefix that
    // the checks below search for.
    GetParam().make(path_, folder_.File("scratch.sqlite"));
    const std::string damagedBytes = ReadFile(path_);

    std::string message;
    // Capturing ends before the first check, so that the output of a failed check is not
    // swallowed.
    testing::internal::CaptureStderr();
    auto store = SqlitePreferenceStore::Open(path_, &message);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr) << message;

    const std::vector<std::string> aside =
        FilesStartingWith(folder_.path(), "prefs.sqlite.damaged-");
    // Exactly one file was moved. This must be an ASSERT, because the lines below index the first
    // entry.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damagedBytes) << "the damaged bytes are kept as they were";
    for (const std::string& text : {message, stderrText}) {
        // The space after the path matters: the name of the moved file begins with the same path,
        // so a search without it would succeed on that name alone.
        EXPECT_NE(text.find(path_ + " "), std::string::npos) << text;
        EXPECT_NE(text.find(aside[0]), std::string::npos) << text;
    }

    EXPECT_FALSE(store->HasKey("MyWallet"));
    store->SetInt("MyWallet", 3500);
    // Closes the store first, so the value is read from the file by a new one.
    store.reset();
    auto reopened = OpenStore(path_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("MyWallet"), 3500);
    // The second open found a healthy store and so moved nothing more.
    EXPECT_EQ(FilesStartingWith(folder_.path(), "prefs.sqlite.damaged-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPreferenceFileTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return std::string(info.param.name);
                         });

// Healthy databases of other programs given as the store: refused, and left byte for byte.
struct Foreign {
    const char* name;
    // One statement to each entry, because RawQuery runs only the first in a text.
    std::vector<const char*> statements;
};

// Each case is close to a store in some way: a table of the right name but other columns, a view
// in place of the table, or the right table under another application id. The empty database shows
// that a foreign id alone is enough to refuse.
const Foreign kForeign[] = {
    {"OtherTables",
     {"CREATE TABLE cars(name TEXT, price INTEGER)", "INSERT INTO cars VALUES('Car 01', 900)"}},
    {"PrefsTableOfAnotherShape",
     {"CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)",
      "INSERT INTO prefs VALUES('MyWallet', '100')"}},
    {"PrefsIsAView",
     {"CREATE VIEW prefs AS SELECT 'k' AS key, 0 AS type, 1 AS ivalue, "
      "NULL AS fvalue, NULL AS svalue"}},
    {"OurTableUnderAnotherApplicationId",
     {"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
      "ivalue INTEGER, fvalue REAL, svalue TEXT)",
      "PRAGMA application_id = 7"}},
    {"EmptyWithAnotherApplicationId", {"PRAGMA application_id = 7"}},
    {"AnotherProgramsWalDatabase",
     {"PRAGMA journal_mode=WAL", "CREATE TABLE notes(text TEXT)",
      "INSERT INTO notes VALUES('kept')"}},
};

class ForeignDatabaseTest : public SqlitePreferenceStoreTest,
                            public testing::WithParamInterface<Foreign> {};

TEST_P(ForeignDatabaseTest, IsRefusedAndLeftExactlyAsItWas) {
    for (const char* sql : GetParam().statements)
        RawQuery(path_, sql);
    // Names are kept along with bytes, so a file that was added, removed or renamed counts as a
    // change too.
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        before.emplace_back(entry.path().string(), ReadFile(entry.path().string()));

    std::string message;
    bool foreign = false;
    // The flag lets a caller tell another program's database from other failures, which also
    // return null.
    auto store = SqlitePreferenceStore::Open(path_, &message, &foreign);
    EXPECT_EQ(store, nullptr);
    EXPECT_TRUE(foreign);
    EXPECT_NE(message.find(path_ + ": it is an SQLite database of another program"),
              std::string::npos)
        << message;

    std::vector<std::pair<std::string, std::string>> after;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        after.emplace_back(entry.path().string(), ReadFile(entry.path().string()));
    // A folder is listed in no fixed order, so both lists are sorted before they are compared.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    // This covers side files as well: an ordinary open of the WAL database can leave a -wal and a
    // -shm file beside it, and that would fail here.
    EXPECT_EQ(after, before) << "no byte and no file changed";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ForeignDatabaseTest, testing::ValuesIn(kForeign),
                         [](const testing::TestParamInfo<Foreign>& info) {
                             return std::string(info.param.name);
                         });

// A store made before stores were marked is known by its table, opens, and is marked.
TEST_F(SqlitePreferenceStoreTest, AnUnmarkedStoreOfOursOpensAndIsMarked) {
    RawQuery(path_,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
             "ivalue INTEGER, fvalue REAL, svalue TEXT)");
    // The 0 is the type column, and GetInt below must read it as an int; the float and string
    // columns stay NULL.
    RawQuery(path_, "INSERT INTO prefs VALUES('MyWallet', 0, 2500, NULL, NULL)");
    {
        auto store = OpenStore(path_);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("MyWallet"), 2500);
    }
    // Nothing was written through the store, only read, so opening it is what set the mark.
    EXPECT_EQ(RawQuery(path_, "PRAGMA application_id"),
              std::vector<std::string>{std::to_string(eng::SqlitePrefsFile::kApplicationId)});
    { OpenStore(path_)->SetInt("k", 1); }
    // A later open and a write must leave the mark as it is.
    EXPECT_EQ(RawQuery(path_, "PRAGMA application_id"),
              std::vector<std::string>{std::to_string(eng::SqlitePrefsFile::kApplicationId)});
}

TEST_F(SqlitePreferenceStoreTest, ADamagedWalDatabaseMovesAsideWithItsWal) {
    // A store of ours (by its mark) without its table, whose rows are still only in its WAL.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // Without this setting, closing the last connection would copy the WAL into the main file and
    // delete it, and there would be no WAL left to test.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Unlike RawQuery, sqlite3_exec runs every statement in the text, so one connection does all
    // of this.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA application_id = 1145852496;"
                           "CREATE TABLE cars(name TEXT);"
                           "INSERT INTO cars VALUES('Car 07');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(fs::exists(path_ + "-wal"));
    const std::string walBytes = ReadFile(path_ + "-wal");
    const std::string mainBytes = ReadFile(path_);

    std::string message;
    auto store = SqlitePreferenceStore::Open(path_, &message);
    ASSERT_NE(store, nullptr) << message;
    const std::vector<std::string> aside =
        FilesStartingWith(folder_.path(), "prefs.sqlite.damaged-");
    // A minimum and not an exact count, since a -shm file may or may not have moved along.
    ASSERT_GE(aside.size(), 2u);  // the database and its -wal (and perhaps -shm)
    std::string moved;
    for (const std::string& file : aside) {
        // The main file is the one that has neither suffix in its name.
        if (file.find("-wal") == std::string::npos && file.find("-shm") == std::string::npos) {
            moved = file;
        }
    }
    EXPECT_EQ(ReadFile(moved), mainBytes);
    // SQLite finds a WAL by adding "-wal" to the database's name, so the moved pair must keep
    // matching names or the rows would be lost.
    EXPECT_EQ(ReadFile(moved + "-wal"), walBytes);
    EXPECT_NE(message.find(moved), std::string::npos) << message;
    store->SetInt("k", 2);
    store.reset();
    EXPECT_EQ(OpenStore(path_)->GetInt("k"), 2);
    // The row existed only in the WAL, so reading it shows that the moved pair still works. This
    // comes after the byte comparisons because opening and closing the database here may fold the
    // WAL into the main file.
    EXPECT_EQ(RawQuery(moved, "SELECT name FROM cars"), std::vector<std::string>{"Car 07"});
}

TEST_F(SqlitePreferenceStoreTest, TwoDamagedFilesInARowAreBothKept) {
    WriteFile(path_, "first damage");
    std::string message;
    ASSERT_NE(SqlitePreferenceStore::Open(path_, &message), nullptr);
    // Overwrites the fresh store that the first open made. The second move follows at once, so its
    // name must differ from the first even within the same moment, or one file would replace the
    // other.
    WriteFile(path_, "second damage");
    ASSERT_NE(SqlitePreferenceStore::Open(path_, &message), nullptr);
    const std::vector<std::string> aside =
        FilesStartingWith(folder_.path(), "prefs.sqlite.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    // The listing order is not fixed, so the contents are sorted before the comparison.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
    EXPECT_NE(message.find(path_), std::string::npos);
}

// --- Crashes and write errors ----------------------------------------------------------

// Waits up to timeoutMs for one byte on fd; false on timeout, end of file or error.
std::string IntKey(int i) {
    return "CarPurchased_Car " + std::to_string(i);
}
// The apostrophe would end a quoted string if the key were pasted into SQL unescaped.
std::string FloatKey(int i) {
    return "float's key " + std::to_string(i);
}
std::string StringKey(int i) {
    return "tROAS_" + std::to_string(i);
}

TEST_F(SqlitePreferenceStoreTest, AChildKilledRightAfterItsWritesLosesNothing) {
    constexpr int kKeys = 200;
    // The callback runs in a child process and calls ready when its writes are done. If the store
    // does not open, it returns without that call.
    const bool killed = KillWhenReady([this](const std::function<void()>& ready) {
        std::string message;
        auto store = SqlitePreferenceStore::Open(path_, &message);
        if (!store)
            return;
        for (int i = 0; i < kKeys; ++i) {
            // Runs from -300 to 1093 and never hits -1, the default used when reading back: 42
            // gives -6 and 43 gives 1.
            store->SetInt(IntKey(i), i * 7 - 300);
            store->SetFloat(FloatKey(i), static_cast<float>(i) * 0.1f);
            store->SetString(StringKey(i), "value '" + std::to_string(i) + "'");
        }
        // A change of type and a deletion are the last writes, so losing the end of the WAL would
        // bring back the int or the deleted key.
        store->SetInt("overwritten", 1);
        store->SetString("overwritten", "final");
        store->SetInt("deleted", 5);
        store->DeleteKey("deleted");
        // The child still holds the file open with recent commits in the WAL.
        if (!fs::exists(path_ + "-wal"))
            _exit(4);
        // Called while the store is still in scope, so its destructor has not run and nothing was
        // tidied up by a normal close.
        ready();
    });
    ASSERT_TRUE(killed) << "the child did not finish its writes";

    auto store = OpenStore(path_);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < kKeys; ++i) {
        ASSERT_EQ(store->GetInt(IntKey(i), -1), i * 7 - 300) << IntKey(i);
        // Uses the same expression as the write, so both sides round alike and exact equality
        // holds.
        ASSERT_EQ(store->GetFloat(FloatKey(i), -1.0f), static_cast<float>(i) * 0.1f) << FloatKey(i);
        ASSERT_EQ(store->GetString(StringKey(i)), "value '" + std::to_string(i) + "'")
            << StringKey(i);
    }
    EXPECT_EQ(store->GetString("overwritten"), "final");
    EXPECT_EQ(store->TypeOf("overwritten"), Type::String);
    EXPECT_FALSE(store->HasKey("deleted"));
    // A WAL left behind by a killed process is normal and must be recovered, not taken for damage.
    EXPECT_TRUE(FilesStartingWith(folder_.path(), "prefs.sqlite.damaged").empty());
}

TEST_F(SqlitePreferenceStoreTest, AWriteErrorIsLoggedWithTheKeyAndNotThrown) {
    // A limit on file size holds for the whole process, so it is set in a child and cannot disturb
    // the other tests. The numbers returned tell which step failed.
    const ChildOutcome child = RunInChild([this] {
        std::string message;
        auto store = SqlitePreferenceStore::Open(path_, &message);
        if (!store)
            return 2;
        // Set after the open, so that creating the store succeeds and only later writes fail. Ten
        // values of 20000 bytes make 200000, well over the limit of 65536.
        if (!LimitFileSize(64 * 1024))
            return 3;
        const std::string big(20000, 'b');
        for (int i = 0; i < 10; ++i)
            store->SetString("big_key " + std::to_string(i), big);
        store->SetInt("after the error", 9);
        // The run goes on with the values it wrote.
        return store->GetString("big_key 9") == big && store->GetInt("after the error") == 9 ? 0
                                                                                             : 5;
    });
    const std::string& output = child.output;
    // Tells a child that returned a code from one killed by a signal; WEXITSTATUS has a meaning
    // only for the first.
    ASSERT_TRUE(WIFEXITED(child.status)) << "status " << child.status << "\n" << output;
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << output;
    // The search stops before the number in the key, since which write fails first depends on how
    // much room SQLite needs besides the values.
    EXPECT_NE(output.find("could not write key \"big_key "), std::string::npos) << output;
    EXPECT_NE(output.find(path_), std::string::npos) << output;
}

// ---------------------------------------------------------------------------------------

// Sets or unsets an environment variable for the scope, then restores it.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object, as the literals
    // used here do. A null value unsets the variable, while an empty string sets it to empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, because a later setenv or unsetenv may make the pointer
        // from getenv invalid.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly after something else had changed
    // it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Empty means that the variable was not set, which differs from being set to an empty string,
    // and the destructor restores each case differently.
    std::optional<std::string> old_;
};

TEST(PreferencePathsTest, UsesXdgDataHomeWhenSet) {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    // Both variables are set, so the result also shows which one wins.
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(eng::DefaultPreferencePath(), "/data/xdg/dealer/prefs.sqlite");
}

TEST(PreferencePathsTest, ATrailingSlashInXdgDataHomeIsFine) {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg/");
    // The slash must not be doubled in the joined path.
    EXPECT_EQ(eng::DefaultPreferencePath(), "/data/xdg/dealer/prefs.sqlite");
}

TEST(PreferencePathsTest, FallsBackToHomeWhenXdgDataHomeIsUnsetOrEmpty) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(eng::DefaultPreferencePath(), "/home/player/.local/share/dealer/prefs.sqlite");
    }
    {
        // Set but empty must count as unset; otherwise the path would start at the root folder.
        ScopedEnv xdg("XDG_DATA_HOME", "");
        EXPECT_EQ(eng::DefaultPreferencePath(), "/home/player/.local/share/dealer/prefs.sqlite");
    }
}

TEST(PreferencePathsTest, IgnoresARelativeXdgDataHome) {
    // A relative folder would make the file's place depend on the directory the program was
    // started in, so HOME is used instead.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(eng::DefaultPreferencePath(), "/home/player/.local/share/dealer/prefs.sqlite");
}

}  // namespace

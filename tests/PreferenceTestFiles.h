#pragma once

// Files for the preference store's tests: a temporary folder, a file's bytes, a checked
// open, and the two
// stores as backends of typed tests.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

// A fresh folder under the test temp dir, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::path(testing::TempDir()) / "prefs-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opens the store at path, expecting a clean open.
inline std::unique_ptr<eng::SqlitePreferenceStore> OpenStore(const std::string& path) {
    std::string message;
    auto store = eng::SqlitePreferenceStore::Open(path, &message);
    EXPECT_NE(store, nullptr) << message;
    EXPECT_EQ(message, "") << "a clean open reports nothing";
    return store;
}

// The stores for typed tests. Reopen() is a no-op for the memory store and a close and open
// of the same file for the SQLite store, so every check also runs on what was read back.
struct MemoryBackend {
    std::unique_ptr<eng::PreferenceStore> store = std::make_unique<eng::MemoryPreferenceStore>();
    void Reopen() {}
};

struct SqliteBackend {
    TempFolder folder;
    std::string path = folder.File("prefs.sqlite");
    std::unique_ptr<eng::PreferenceStore> store = OpenStore(path);
    void Reopen() {
        store.reset();
        store = OpenStore(path);
    }
};

struct BackendNames {
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};

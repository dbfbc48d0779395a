// Feeds arbitrary bytes to the preference store as its file, through the path the game opens
// it by: a file that is a store of ours opens and keeps a write; another program's healthy
// database is refused and left byte for byte; anything else is moved aside whole and a fresh
// store starts in its place. A crash, a store that loses its write, or a file changed or lost
// is a fault.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of one input's files, removed with them when the input is done.
class Folder {
public:
    Folder() {
        // In memory where there is a tmpfs: SQLite's syncs cost nothing there.
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "dealer-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The bytes moved aside (the file renamed to "<path>.damaged-..."), or nothing.
bool MovedAsideWhole(const fs::path& path, const std::string& bytes) {
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(path.filename().string() + ".damaged-", 0) == 0 &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos &&
            name.find("-journal") == std::string::npos)
            return Bytes(entry.path()) == bytes;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::SetEcho(false), true);
    (void)quiet;
    const Folder folder;
    const fs::path path = folder.path() / "prefs.sqlite";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));

    std::string message;
    bool foreign = false;
    auto store = eng::SqlitePreferenceStore::Open(path.string(), &message, &foreign);
    if (!store) {
        // Refused: another program's database is left exactly as it was.
        if (foreign && Bytes(path) != bytes)
            std::abort();
        return 0;
    }
    if (!message.empty() && !MovedAsideWhole(path, bytes))
        std::abort();  // reported as moved aside, but its bytes are not kept
    // Whatever it held, the store reads and keeps a write across a reopen.
    (void)store->GetInt("MyWallet");
    (void)store->GetString("__RemoteConfig.ActiveValues");
    store->SetInt("fuzz", 7);
    store.reset();
    auto reopened = eng::SqlitePreferenceStore::Open(path.string(), &message);
    if (!reopened || reopened->GetInt("fuzz") != 7)
        std::abort();
    return 0;
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

// The scene and template files of the process, each parsed once: every world (a relaunch
// makes a new one) builds from the same parsed document while its file stays as it was. A
// file whose size or modification time changed (or read under another nesting limit) is
// parsed again; documents already handed out stay valid for their holders.
class ParsedDocuments {
public:
    // The parsed file (DocumentLoader::Parse); throws its DocumentError.
    static std::shared_ptr<const nlohmann::json> Get(const std::string& file);

private:
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        int maxNesting = 0;  // DocumentLoader's limit it was parsed under
        std::shared_ptr<const nlohmann::json> doc;
    };
    static std::mutex& Mutex();
    static std::map<std::string, Entry>& Entries();
};

}  // namespace eng

#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// The remote configuration as the server publishes it: a JSON object of key to value, read
// in the document's order. Texts are taken as they are; true/false, numbers, objects and
// arrays as their JSON text (so a device profile may be published as an object or a text).
struct RemoteDocument {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    static constexpr size_t kMaxBytes = 1024 * 1024;
    // The stored form (Write) of a document of kMaxBytes: an object or array value becomes a
    // text, whose quotes and control characters escaping makes up to six times as long.
    static constexpr size_t kMaxStoredBytes = 6 * kMaxBytes + 4096;

    // The entries of `text`; a document over `maxBytes`, not JSON, or not an object throws
    // std::runtime_error whose message names `source` and the fault.
    static Entries Parse(const std::string& text, const std::string& source,
                         size_t maxBytes = kMaxBytes);
    // The JSON text of entries (an object of texts), as Parse reads it back.
    static std::string Write(const Entries& entries);
};

}  // namespace eng

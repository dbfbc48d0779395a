#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

// Bounds for reading a JSON text that comes from a file, a download or a device: at most
// `maxBytes` long and nested at most `maxDepth` arrays or objects deep. Deeper text is
// refused before it is parsed, so nothing that walks the result recursively (copies,
// dumps, the document builder) can run out of stack, and the cost of a refusal is one pass
// over the text.
//
// Every reader of JSON in the game goes through it, with limits that fit its format:
//   eng::JsonLimits{.maxBytes = 256 * 1024, .maxDepth = 16}.Parse(body, url);
// Errors are DocumentErrors naming the source, the line and column, and what is wrong:
//   "<source>: line 3, column 7: nested deeper than 16 levels".
struct JsonLimits {
    std::size_t maxBytes = 1024 * 1024;
    int maxDepth = 32;

    // Parses `text` read from `source` (a file name or an address, for messages).
    nlohmann::json Parse(std::string_view text, const std::string& source) const;
    // The same, keeping object keys in the order of the text.
    nlohmann::ordered_json ParseOrdered(std::string_view text, const std::string& source) const;
    // Reads and parses a file; a file that cannot be opened or is too long is an error too.
    nlohmann::json ParseFile(const std::string& path) const;

private:
    template <class Json>
    Json ParseAs(std::string_view text, const std::string& source) const;
};

}  // namespace eng

#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// Reads JSON that comes from outside the game (a device file, a remote document) within
// limits, so a hostile or broken text cannot exhaust memory or the stack. Object keys keep
// the order of the text.
class JsonText {
public:
    static constexpr size_t kMaxDepth = 64;

    // Throws DocumentError naming `source` and the place: the size, the line and column
    // of a syntax error, or of the bracket that nests too deep.
    static nlohmann::ordered_json Parse(const std::string& text, const std::string& source,
                                        size_t maxBytes);
};

}  // namespace eng

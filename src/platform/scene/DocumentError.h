#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

// A scene or template document, or any other JSON text the game reads (see JsonLimits), that
// cannot be loaded: the message names the file (or address) and the place in it (a JSON
// pointer, or line and column for syntax errors and limits).
class DocumentError : public std::runtime_error {
public:
    DocumentError(const std::string& file, const std::string& place, const std::string& what)
        : std::runtime_error(file + ": " + place + ": " + what) {}

    // "line L, column C" of a byte offset in a text.
    static std::string LineColumn(std::string_view text, size_t byte) {
        size_t line = 1, col = 1;
        for (size_t i = 0; i < byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(col);
    }
};

}  // namespace eng

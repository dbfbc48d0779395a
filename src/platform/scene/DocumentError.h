#pragma once

#include <stdexcept>
#include <string>

namespace eng {

// A scene or template document, or any other JSON text the game reads (see JsonLimits), that
// cannot be loaded: the message names the file (or address) and the place in it (a JSON
// pointer, or line and column for syntax errors and limits).
class DocumentError : public std::runtime_error {
public:
    DocumentError(const std::string& file, const std::string& place, const std::string& what)
        : std::runtime_error(file + ": " + place + ": " + what) {}
};

}  // namespace eng

#pragma once

#include <stdexcept>
#include <string>

namespace eng {

// A scene or template document that cannot be loaded: the message names the file and the
// place in it (a JSON pointer, or line and column for syntax errors).
class DocumentError : public std::runtime_error {
public:
    DocumentError(const std::string& file, const std::string& place, const std::string& what)
        : std::runtime_error(file + ": " + place + ": " + what) {}
};

}  // namespace eng

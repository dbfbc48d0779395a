#pragma once

#include <string>

namespace eng {

// Text made safe to stand in a URL's query: everything but the unreserved characters
// (letters, digits, - _ . ~) is percent-encoded, byte by byte.
class UrlText {
public:
    static std::string Encode(const std::string& text);
};

}  // namespace eng

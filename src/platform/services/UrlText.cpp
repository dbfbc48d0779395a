/*
 * Percent-encodes bytes, not characters, so a two-byte UTF-8 letter becomes two escapes.
 */
#include "platform/services/UrlText.h"

#include <cctype>

namespace eng {

std::string UrlText::Encode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The worst case: every byte turns into three characters.
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits come first: a space, 0x20, gives "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace eng

/*
 * Parses JSON text in three stages: a size check, a scan of the bracket depth, then the real
 * parser. Each stage runs only when the one before has passed, and a failure in any of them leaves
 * as a DocumentError naming the source.
 */
#include "platform/services/JsonText.h"

#include "platform/scene/DocumentError.h"

namespace eng {
namespace {
// The offset of the first bracket nested deeper than the limit, or npos. Brackets inside
// strings do not count.
size_t TooDeepAt(const std::string& text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 64, the 65th bracket open at once is the one reported.
            if (++depth > limit)
                return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket must not take the unsigned depth below zero, where it would
            // wrap to a huge value; the parser reports such text.
            --depth;
        }
    }
    return std::string::npos;
}
}  // namespace

nlohmann::ordered_json JsonText::Parse(const std::string& text, const std::string& source,
                                       size_t maxBytes) {
    if (text.size() > maxBytes) {
        throw DocumentError(source, "size",
                            std::to_string(text.size()) + " bytes, more than the " +
                                std::to_string(maxBytes) + " allowed");
    }
    const size_t deep = TooDeepAt(text, kMaxDepth);
    if (deep != std::string::npos) {
        throw DocumentError(source, DocumentError::LineColumn(text, deep),
                            "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw DocumentError::Syntax(source, text, e.byte, e.what());
    }
}

}  // namespace eng

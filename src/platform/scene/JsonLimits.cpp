/*
 * Parses JSON text within a length and a depth limit and turns parser failures into DocumentErrors
 * that say where the text went wrong. ParseAs serves both the sorted and the ordered JSON type: it
 * tests the length, scans the brackets once, and only then parses. ParseFile hands the same byte
 * limit to OutsideFile::Read, so an oversized file is refused while being read.
 */
#include "platform/scene/JsonLimits.h"

#include <cstdint>

#include "platform/scene/DocumentError.h"
#include "platform/scene/OutsideFile.h"

namespace eng {
namespace {

// The offset of the bracket that opens one level too many, or npos. Brackets inside
// strings do not count; anything malformed is left to the parser.
size_t TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // With maxDepth 2, "[[[" returns 2, the offset of the third bracket.
            if (++depth > maxDepth)
                return i;
        } else if (ch == ']' || ch == '}') {
            // Surplus closers can take the depth below zero, but the parser stops at the first of
            // them and never reaches what follows.
            --depth;
        }
    }
    return std::string_view::npos;
}

// "[json.exception.parse_error.101] parse error at line 1, column 9: <what>" gives <what>:
// the place is given in our own words, once.
std::string WithoutPrefix(const std::string& message) {
    auto at = message.find("] ");
    at = at == std::string::npos ? 0 : at + 2;
    if (message.compare(at, 11, "parse error") == 0) {
        const auto colon = message.find(": ", at);
        at = colon == std::string::npos ? at : colon + 2;
    }
    return message.substr(at);
}

[[noreturn]] void FailTooLong(const std::string& source, std::uintmax_t size, size_t maxBytes) {
    throw DocumentError(
        source, "size",
        std::to_string(size) + " bytes is longer than the limit of " + std::to_string(maxBytes));
}

}  // namespace

template <class Json>
Json JsonLimits::ParseAs(std::string_view text, const std::string& source) const {
    if (text.size() > maxBytes)
        FailTooLong(source, text.size(), maxBytes);
    if (const size_t at = TooDeepAt(text, maxDepth); at != std::string_view::npos)
        throw DocumentError(source, DocumentError::LineColumn(text, at),
                            "nested deeper than " + std::to_string(maxDepth) + " levels");
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and LineColumn is given an offset from 0; a count of 0 is
        // kept, as subtracting would wrap around.
        throw DocumentError(source, DocumentError::LineColumn(text, e.byte > 0 ? e.byte - 1 : 0),
                            WithoutPrefix(e.what()));
    } catch (const nlohmann::json::out_of_range& e) {
        // A number too large for a double ("1e999"): the message quotes it but has no place.
        const std::string what = WithoutPrefix(e.what());
        // The quoted number is searched for in the text, so the place reported is that of its
        // first appearance.
        const auto open = what.find('\'');
        const auto close = what.rfind('\'');
        size_t at = std::string_view::npos;
        if (open != std::string::npos && close > open)
            at = text.find(what.substr(open + 1, close - open - 1));
        throw DocumentError(
            source, at == std::string_view::npos ? "text" : DocumentError::LineColumn(text, at),
            what);
    } catch (const nlohmann::json::exception& e) {
        throw DocumentError(source, "text", WithoutPrefix(e.what()));
    }
}

nlohmann::json JsonLimits::Parse(std::string_view text, const std::string& source) const {
    return ParseAs<nlohmann::json>(text, source);
}

nlohmann::ordered_json JsonLimits::ParseOrdered(std::string_view text,
                                                const std::string& source) const {
    return ParseAs<nlohmann::ordered_json>(text, source);
}

nlohmann::json JsonLimits::ParseFile(const std::string& path) const {
    return Parse(OutsideFile::Read(path, maxBytes), path);
}

}  // namespace eng

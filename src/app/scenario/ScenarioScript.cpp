/*
 * Turns script text into numbered lines of words, and later fills car names into single words.
 * FromText drops the byte-order mark, line ends and skipped lines, then SplitLine cuts each
 * remaining line. A bad quote does not stop the reading: the message is stored in that line's
 * `error`, for the caller to test before using its words.
 */
#include "app/scenario/ScenarioScript.h"

#include <charconv>
#include <sstream>

#include "app/scenario/ScenarioAbort.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/OutsideFile.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only a leading # makes a comment; later in a line it is an ordinary character.
bool IsSkipped(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos || text[first] == '#';
}

// Reads a quoted argument starting at the opening quote `i`; leaves `i` after the closing one.
std::optional<std::string> ReadQuoted(const std::string& text, size_t& i, std::string& error) {
    std::string out;
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            ++i;
            if (i < text.size() && !IsBlank(text[i])) {
                // Columns count from 1: for "a"b the stray b is at index 3 and is reported as
                // column 4.
                error = "text right after a closing quote (column " + std::to_string(i + 1) + ")";
                return std::nullopt;
            }
            return out;
        }
        // A backslash before any other character falls through and is kept, so \t stays two
        // characters.
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == '"' || next == '\\') {
                out += next == 'n' ? '\n' : next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    error = "a quote that is never closed";
    return std::nullopt;
}

}  // namespace

std::optional<ScenarioScript> ScenarioScript::Load(const std::string& path, std::string* error) {
    try {
        // Only a DocumentError becomes an empty result; other exceptions pass through to the
        // caller.
        return FromText(eng::OutsideFile::Read(path, kMaxBytes));
    } catch (const eng::DocumentError& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

ScenarioScript ScenarioScript::FromText(const std::string& text) {
    ScenarioScript script;
    // Editors on Windows may start a UTF-8 file with a byte-order mark.
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
    std::istringstream in(marked ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    // Skipped lines are counted too, so the number matches the line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!IsSkipped(line))
            script.lines_.push_back(SplitLine(number, line));
    }
    return script;
}

ScriptLine ScenarioScript::SplitLine(int number, const std::string& text) {
    ScriptLine line{number, text, {}, {}};
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        // A quote is special only at the start of a word: a"b c" splits into a"b and c". An empty
        // pair "" gives an empty argument.
        if (text[i] == '"') {
            std::optional<std::string> word = ReadQuoted(text, i, line.error);
            if (!word) {
                line.words.clear();
                return line;
            }
            line.words.push_back(std::move(*word));
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        line.words.push_back(text.substr(start, i - start));
    }
    return line;
}

// Copies `arg` piece by piece, with `i` at the first character not yet copied. In "Buy {car:3}!"
// `open` is 4, `digits` 9 and `end` 10, so the name replaces 4 to 10 and copying resumes at 11. An
// inserted name is not searched again.
std::string ScenarioScript::SubstituteCars(const std::string& arg, const CarNameLookup& carName) {
    static const std::string kOpen = "{car:";
    std::string out;
    size_t i = 0;
    while (i < arg.size()) {
        const size_t open = arg.find(kOpen, i);
        if (open == std::string::npos)
            break;
        const size_t digits = open + kOpen.size();
        size_t end = digits;
        while (end < arg.size() && arg[end] >= '0' && arg[end] <= '9')
            ++end;
        if (end == digits || end >= arg.size() || arg[end] != '}') {
            // Not a car reference: keep the text as written.
            out.append(arg, i, digits - i);
            // Resuming right after "{car:" lets a reference that follows directly still be found,
            // as in "{car:{car:2}".
            i = digits;
            continue;
        }
        int index = -1;
        const auto [ptr, ec] = std::from_chars(arg.data() + digits, arg.data() + end, index);
        std::optional<std::string> name;
        // A number too large for int never reaches the lookup and ends in the same "no car"
        // message.
        if (ec == std::errc() && ptr == arg.data() + end && carName)
            name = carName(index);
        if (!name)
            throw ScenarioAbort::CannotRun("no car " + arg.substr(digits, end - digits) +
                                           " in the catalogue for " +
                                           arg.substr(open, end + 1 - open));
        out.append(arg, i, open - i);
        out += *name;
        i = end + 1;
    }
    out.append(arg, i, std::string::npos);
    return out;
}

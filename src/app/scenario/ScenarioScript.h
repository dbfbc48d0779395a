#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One line of a scenario script that is not blank or a comment.
struct ScriptLine {
    int number = 0;                  // 1-based, in the file
    std::string text;                // as written, without the line break
    std::vector<std::string> words;  // the command, then its arguments
    std::string error;               // why the line could not be split (empty when it could)
};

// A scenario script split into commands and arguments.
//
// Arguments are separated by blanks (spaces, tabs). An argument in double quotes may hold
// blanks; inside quotes \n is a line break, \" a double quote and \\ a backslash (any other
// backslash stands for itself). A closing quote must end the argument. Line ends may be LF or
// CR LF, and a leading UTF-8 byte-order mark is ignored. Blank lines and lines
// whose first non-blank character is # are skipped. `{car:N}` is left as written here and
// replaced when the line runs (SubstituteCars), since car names may come from the live scene.
class ScenarioScript {
public:
    using CarNameLookup = std::function<std::optional<std::string>(int carIndex)>;

    // Nothing when the file cannot be read (not a regular file, longer than kMaxBytes, ...);
    // `*error` then names the file and says why.
    static constexpr std::size_t kMaxBytes = 4u << 20;
    static std::optional<ScenarioScript> Load(const std::string& path,
                                              std::string* error = nullptr);
    static ScenarioScript FromText(const std::string& text);
    static ScriptLine SplitLine(int number, const std::string& text);

    // Replaces every {car:N} in `arg` by car N's name. Throws ScenarioAbort (cannot run)
    // when the lookup knows no car N.
    static std::string SubstituteCars(const std::string& arg, const CarNameLookup& carName);

    const std::vector<ScriptLine>& lines() const { return lines_; }

private:
    std::vector<ScriptLine> lines_;
};

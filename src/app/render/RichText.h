#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

// How a stretch of text is drawn.
struct TextStyle {
    eng::Color color;
    bool bold = false;
    bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one style.
struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

// The markup labels may carry (as log lines and game texts do): <b> and <color=...> are
// honoured, <br> breaks the line, the other tags of the markup (<i>, <size=..>, <u>, ...)
// are dropped. Anything else in angle brackets ("a < b", "<3") is text and stays.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text, TextStyle base);
    // The text without its markup.
    static std::string Strip(std::string_view text);
    // "#rgb", "#rrggbb", "#rrggbbaa" or a colour name ("red", "yellow", ...).
    static std::optional<eng::Color> ParseColor(std::string_view value);
};

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/render/RichText.h"

// One line of laid-out text: its pieces in one style each, left to right, in pixels.
struct TextLine {
    struct Piece {
        std::string text;
        TextStyle style;
        int x = 0;  // from the line's left end
        int width = 0;
    };
    std::vector<Piece> pieces;
    int width = 0;
};

// Breaks styled text into lines: at every line break, and between words where a line
// would grow wider than `maxWidth` (0: no limit). A word wider than a whole line is broken
// between characters. Runs of spaces between words are kept as one space.
class TextLayout {
public:
    // Pixel width of a text in a style's font.
    using Measure = std::function<int(const std::string& text, bool bold)>;

    static std::vector<TextLine> Wrap(const std::vector<TextRun>& runs, int maxWidth,
                                      const Measure& measure);
};

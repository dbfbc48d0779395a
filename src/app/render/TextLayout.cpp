/*
 * Breaks styled runs into lines that fit a width. Wrap reads the text byte by byte, gathering a
 * word and the space before it, and hands both to LineBreaker, which adds them to the open line or
 * starts a new one. Closing a line fixes the offset and width of its pieces.
 */
#include "app/render/TextLayout.h"

#include <utility>

namespace {

// A word or a space: styled pieces with no break inside.
using Pieces = std::vector<TextRun>;

// Joining text of the same style lets Wrap add single bytes and still end up with whole UTF-8
// characters, measured as one piece.
void Add(Pieces& to, const std::string& text, const TextStyle& style) {
    if (text.empty())
        return;
    if (!to.empty() && to.back().style == style)
        to.back().text += text;
    else
        to.push_back({text, style});
}

void Add(Pieces& to, const Pieces& more) {
    for (const TextRun& r : more)
        Add(to, r.text, r.style);
}

// Length of the UTF-8 character at `at`, read from its first byte: 0xE2 gives 3. A stray byte
// counts as 1 and a cut-off character as what is left, so the caller's loop moves on.
size_t CodePointLength(const std::string& s, size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return at + n <= s.size() ? n : s.size() - at;
}

class LineBreaker {
public:
    LineBreaker(int maxWidth, const TextLayout::Measure& measure)
        : maxWidth_(maxWidth), measure_(measure) {}

    // The space is used only when the word joins a line already begun; at a wrap or a line's start
    // it is dropped.
    void Word(const Pieces& space, const Pieces& word) {
        if (!line_.empty()) {
            Pieces candidate = line_;
            Add(candidate, space);
            Add(candidate, word);
            if (Fits(candidate)) {
                line_ = std::move(candidate);
                return;
            }
            EndLine();
        }
        if (Fits(word)) {
            line_ = word;
            return;
        }
        // Too wide for any line: as many characters as fit on each line.
        for (const TextRun& run : word) {
            for (size_t at = 0; at < run.text.size();) {
                const size_t n = CodePointLength(run.text, at);
                Pieces candidate = line_;
                Add(candidate, run.text.substr(at, n), run.style);
                // A line's first character is taken even if it is too wide, or the loop would
                // never advance.
                if (!line_.empty() && !Fits(candidate)) {
                    EndLine();
                    continue;
                }
                line_ = std::move(candidate);
                at += n;
            }
        }
    }

    // An open line with no pieces still gives a TextLine, which is how blank lines keep their
    // place. Pieces 30 and 12 wide get x 0 and 30, and the line is 42 wide.
    void EndLine() {
        TextLine out;
        for (const TextRun& r : line_) {
            const int w = measure_(r.text, r.style.bold);
            out.pieces.push_back({r.text, r.style, out.width, w});
            out.width += w;
        }
        lines_.push_back(std::move(out));
        line_.clear();
    }

    std::vector<TextLine> Take() { return std::move(lines_); }

private:
    bool Fits(const Pieces& p) const {
        if (maxWidth_ <= 0)
            return true;
        int w = 0;
        for (const TextRun& r : p)
            w += measure_(r.text, r.style.bold);
        return w <= maxWidth_;
    }

    int maxWidth_;
    const TextLayout::Measure& measure_;
    Pieces line_;
    std::vector<TextLine> lines_;
};

}  // namespace

std::vector<TextLine> TextLayout::Wrap(const std::vector<TextRun>& runs, int maxWidth,
                                       const Measure& measure) {
    LineBreaker breaker(maxWidth, measure);
    Pieces space, word;
    bool lineOpen = false;  // something (even an empty line) has been started
    auto flushWord = [&] {
        if (!word.empty())
            breaker.Word(space, word);
        space.clear();
        word.clear();
    };
    for (const TextRun& run : runs) {
        for (char c : run.text) {
            if (c == '\n') {
                flushWord();
                breaker.EndLine();
                // A closing line break opens no further line: "a\n" gives one line, "a\n\nb"
                // three.
                lineOpen = false;
                continue;
            }
            lineOpen = true;
            if (c == ' ' || c == '\t' || c == '\r') {
                if (!word.empty()) {
                    breaker.Word(space, word);
                    word.clear();
                    space.clear();
                }
                // Only the first blank of a run is kept, as a plain space in that blank's style.
                if (space.empty())
                    Add(space, " ", run.style);
                continue;
            }
            Add(word, std::string(1, c), run.style);
        }
    }
    flushWord();
    if (lineOpen)
        breaker.EndLine();
    return breaker.Take();
}

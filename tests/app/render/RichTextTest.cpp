/*
 * Pins down how marked-up text becomes styled runs and then lines. RichText::Parse turns a string
 * and a base style into runs, and TextLayout::Wrap breaks these into lines of placed pieces,
 * asking a measure function for widths. The tests pass in a fixed width per character instead of a
 * font, so every limit and position can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestColors.h"
#include "app/render/RichText.h"
#include "app/render/TextLayout.h"

namespace {

const eng::Color kPureRed{255, 0, 0, 255};

// Wraps the text and joins the pieces of each line, dropping their styles, so a test can compare
// plain strings. A maxWidth of 0 sets no limit.
std::vector<std::string> Lines(const std::string& text, int maxWidth) {
    // Every character is 10 pixels wide, bold ones 12.
    auto measure = [](const std::string& s, bool bold) {
        // The size is in bytes, so a character of two bytes counts as 20 pixels.
        return static_cast<int>(s.size()) * (bold ? 12 : 10);
    };
    std::vector<std::string> out;
    for (const TextLine& line :
         TextLayout::Wrap(RichText::Parse(text, {kWhite, false}), maxWidth, measure)) {
        std::string s;
        for (const auto& p : line.pieces)
            s += p.text;
        out.push_back(s);
    }
    return out;
}

}  // namespace

// Only a complete tag with a known name is taken out; anything else in angle brackets stays as the
// player would type it. With an empty colour the opening tag is kept as text, yet its closing tag
// is still removed.
TEST(RichText, StripsOrHonoursMarkupAndKeepsPlainAngleBrackets) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"<b>Cash</b>: 3000", "Cash: 3000"},
        {"<color=#ff0000>red</color> and <color=\"yellow\">y</color>", "red and y"},
        {"<i>it</i><size=40>big</size><u>u</u>", "itbigu"},
        {"<COLOR=red>upper</COLOR>", "upper"},
        {"line<br>break", "line\nbreak"},
        {"a < b and c > d", "a < b and c > d"},
        {"<3 cars", "<3 cars"},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
        {"open <b never closed", "open <b never closed"},
        {"<color=>empty</color>", "<color=>empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RichText::Strip(c.in), c.out) << c.in;
}

TEST(RichText, StylesNestAndUnwind) {
    // Closing a colour brings back the one around it, not the base: after the green d, e is red
    // again, and only f returns to white.
    const auto runs =
        RichText::Parse("a<color=red>b<b>c</b><color=#00ff00>d</color>e</color>f", {kWhite, false});
    const std::vector<TextRun> expected = {
        {"a", {kWhite, false}},           {"b", {kPureRed, false}}, {"c", {kPureRed, true}},
        {"d", {{0, 255, 0, 255}, false}}, {"e", {kPureRed, false}}, {"f", {kWhite, false}},
    };
    EXPECT_EQ(runs, expected);
    // A stray closing tag does not go below the base style.
    EXPECT_EQ(RichText::Parse("</color></b>x", {kWhite, false}),
              (std::vector<TextRun>{{"x", {kWhite, false}}}));
}

TEST(RichText, ParsesColours) {
    EXPECT_EQ(RichText::ParseColor("#ff8000"), (eng::Color{255, 128, 0, 255}));
    EXPECT_EQ(RichText::ParseColor("#FF800080"), (eng::Color{255, 128, 0, 128}));
    // In the short form each digit is doubled, so 8 becomes 88 in hex, which is 136. With no alpha
    // given the colour is opaque.
    EXPECT_EQ(RichText::ParseColor("#f80"), (eng::Color{255, 136, 0, 255}));
    EXPECT_EQ(RichText::ParseColor("Yellow"), (eng::Color{255, 255, 0, 255}));
    // Five digits fit no form, and the next two are a non-hex digit and an unknown name; each
    // gives no colour instead of a guess.
    EXPECT_FALSE(RichText::ParseColor("#ff800"));
    EXPECT_FALSE(RichText::ParseColor("#gg0000"));
    EXPECT_FALSE(RichText::ParseColor("chartreuse-ish"));
}

TEST(TextLayout, BreaksAtLineBreaksAndBetweenWords) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines("", 100), V{});
    EXPECT_EQ(Lines("one two three", 0), V{"one two three"});
    // The seven characters of the first two words take exactly 70 pixels, and a line may be as
    // wide as the limit. One pixel less moves the second word down, where it cannot share a line
    // with the third: nine characters need 90.
    EXPECT_EQ(Lines("one two three", 70), (V{"one two", "three"}));
    EXPECT_EQ(Lines("one two three", 69), (V{"one", "two", "three"}));
    EXPECT_EQ(Lines("a\n\nb", 100), (V{"a", "", "b"}));
    EXPECT_EQ(Lines("  spaced    out  ", 0), V{"spaced out"});
    // A word longer than the line is cut between characters.
    EXPECT_EQ(Lines("abcdefghij xy", 40), (V{"abcd", "efgh", "ij", "xy"}));
    // Bold is wider: "<b>ab</b> cd" is 24 + 10 + 20 pixels.
    EXPECT_EQ(Lines("<b>ab</b> cd", 54), V{"ab cd"});
    EXPECT_EQ(Lines("<b>ab</b> cd", 53), (V{"ab", "cd"}));
}

TEST(TextLayout, PlacesPiecesOfEachStyleAlongTheLine) {
    auto measure = [](const std::string& s, bool bold) {
        return static_cast<int>(s.size()) * (bold ? 12 : 10);
    };
    const auto lines =
        TextLayout::Wrap(RichText::Parse("Cash: <b>300</b>!", {kWhite, false}), 0, measure);
    ASSERT_EQ(lines.size(), 1u);
    const auto& p = lines[0].pieces;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].text, "Cash: ");
    EXPECT_EQ(p[1].text, "300");
    EXPECT_TRUE(p[1].style.bold);
    // Each piece starts where the one before it ends: six plain characters give 60, three bold
    // ones add 36 for 96, and the last plain one brings the width to 106.
    EXPECT_EQ(p[1].x, 60);
    EXPECT_EQ(p[2].x, 96);
    EXPECT_EQ(lines[0].width, 106);
}

// Each of these characters measures 20 pixels by its bytes, so two fill the 40 and the third goes
// to the next line whole.
TEST(TextLayout, NeverSplitsACharacterOfSeveralBytes) {
    // "ééé" is three two-byte characters; only whole characters go on a line.
    const auto lines = Lines("\xc3\xa9\xc3\xa9\xc3\xa9", 40);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\xc3\xa9\xc3\xa9");
    EXPECT_EQ(lines[1], "\xc3\xa9");
}

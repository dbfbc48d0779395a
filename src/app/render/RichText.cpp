/*
 * Turns a string with angle-bracket markup into runs of text, each in one style. Parse scans for
 * '<' and lets ReadTag decide whether a known tag starts there. It hands the text between tags to
 * Append in the style the open tags give at that point. Strip joins the runs' texts and drops
 * their styles, so both read the markup by the same rules. Nothing is kept between calls.
 */
#include "app/render/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

// Tags of the markup that are dropped without changing the drawing.
constexpr std::array<std::string_view, 20> kDroppedTags = {
    "i",        "u",       "s",           "size",      "alpha",     "mark",     "font",
    "material", "voffset", "sup",         "sub",       "nobr",      "noparse",  "cspace",
    "mspace",   "indent",  "line-height", "lowercase", "uppercase", "smallcaps"};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast keeps bytes above 127, as in UTF-8 text, from reaching tolower as negative values,
    // for which it is undefined.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

struct Tag {
    bool closing = false;
    std::string name;   // lower case
    std::string value;  // after '=', quotes removed
};

// The tag starting at text[at] ('<'), with its length; nothing when it is not markup.
std::optional<std::pair<Tag, size_t>> ReadTag(std::string_view text, size_t at) {
    // The nearest '>' may belong to a later tag: in "a < b <b>" the first '<' gives the name " b
    // <b", which is unknown, so that '<' stays text and Parse goes on to find the real tag.
    const size_t end = text.find('>', at);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view body = text.substr(at + 1, end - at - 1);
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const size_t eq = body.find('=');
    tag.name = Lower(body.substr(0, eq));
    if (eq != std::string_view::npos) {
        std::string_view v = body.substr(eq + 1);
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        tag.value = std::string(v);
    }
    const bool known =
        tag.name == "b" || tag.name == "color" || tag.name == "br" ||
        std::find(kDroppedTags.begin(), kDroppedTags.end(), tag.name) != kDroppedTags.end();
    // A <color> without a value counts as text, while </color> needs none.
    if (!known || (tag.name == "color" && !tag.closing && tag.value.empty()))
        return std::nullopt;
    // The length takes in both brackets: "<b>" at 0 has its end at 2 and gives 3.
    return std::make_pair(tag, end - at + 1);
}

// Text in the same style as the last run joins it, so dropped tags don't split runs: "a<i>b</i>c"
// gives the single run "abc".
void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().style == style)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), style});
}

}  // namespace

std::optional<eng::Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        std::vector<int> d;
        for (char c : hex) {
            const int v = HexDigit(c);
            if (v < 0)
                return std::nullopt;
            d.push_back(v);
        }
        // Reads d[i + 1] unchecked, so it may be called only once the digit count is known to be 6
        // or 8.
        auto byte = [&](size_t i) { return static_cast<unsigned char>(d[i] * 16 + d[i + 1]); };
        if (d.size() == 3 || d.size() == 4) {
            // Times 17 doubles the digit, as in the short form: 8 becomes 136 (0x88) and f becomes
            // 255.
            auto nib = [&](size_t i) { return static_cast<unsigned char>(d[i] * 17); };
            return eng::Color{nib(0), nib(1), nib(2), d.size() == 4 ? nib(3) : (unsigned char)255};
        }
        if (d.size() == 6 || d.size() == 8)
            return eng::Color{byte(0), byte(2), byte(4),
                              d.size() == 8 ? byte(6) : static_cast<unsigned char>(255)};
        return std::nullopt;
    }
    static const std::pair<std::string_view, eng::Color> kNames[] = {
        {"black", {0, 0, 0, 255}},           {"white", {255, 255, 255, 255}},
        {"red", {255, 0, 0, 255}},           {"green", {0, 128, 0, 255}},
        {"lime", {0, 255, 0, 255}},          {"blue", {0, 0, 255, 255}},
        {"yellow", {255, 255, 0, 255}},      {"orange", {255, 165, 0, 255}},
        {"cyan", {0, 255, 255, 255}},        {"aqua", {0, 255, 255, 255}},
        {"magenta", {255, 0, 255, 255}},     {"purple", {160, 32, 240, 255}},
        {"brown", {165, 42, 42, 255}},       {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}},      {"silver", {192, 192, 192, 255}},
        {"navy", {0, 0, 128, 255}},          {"teal", {0, 128, 128, 255}},
        {"olive", {128, 128, 0, 255}},       {"maroon", {128, 0, 0, 255}},
        {"lightblue", {173, 216, 230, 255}}, {"darkblue", {0, 0, 160, 255}},
    };
    const std::string name = Lower(value);
    for (const auto& [n, c] : kNames) {
        if (n == name)
            return c;
    }
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, TextStyle base) {
    std::vector<TextRun> runs;
    std::vector<eng::Color> colors;  // open <color> tags
    int boldDepth = 0;
    // The style is worked out afresh from the base and the open tags, so closing a tag brings back
    // whatever was around it.
    auto current = [&] {
        TextStyle s = base;
        if (!colors.empty())
            s.color = colors.back();
        s.bold = base.bold || boldDepth > 0;
        return s;
    };
    // Text from plainFrom up to the next tag is still to be appended; at is only where the search
    // goes on.
    size_t plainFrom = 0, at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const auto tag = ReadTag(text, at);
        if (!tag) {
            // The '<' stays in the pending text, and the search moves on by just one character so
            // that a tag starting soon after is still found.
            ++at;
            continue;
        }
        // Must come before the tag takes effect, as this text belongs to the style before it.
        Append(runs, text.substr(plainFrom, at - plainFrom), current());
        const Tag& t = tag->first;
        if (t.name == "b") {
            // A surplus </b> is ignored instead of cancelling a later <b>.
            boldDepth = t.closing ? std::max(0, boldDepth - 1) : boldDepth + 1;
        } else if (t.name == "color") {
            if (t.closing) {
                if (!colors.empty())
                    colors.pop_back();
            } else {
                // An unknown colour keeps the current one but still pairs with its </color>.
                colors.push_back(ParseColor(t.value).value_or(current().color));
            }
        } else if (t.name == "br" && !t.closing) {
            Append(runs, "\n", current());
        }
        at += tag->second;
        plainFrom = at;
    }
    // When the text ends in a tag this is empty, and Append adds no run.
    Append(runs, text.substr(plainFrom), current());
    return runs;
}

// A <br> comes out as a newline, and text that only looks like markup stays.
std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const TextRun& run : Parse(text, {}))
        out += run.text;
    return out;
}

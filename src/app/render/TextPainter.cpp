/*
 * Draws a text inside a rectangle, with optional markup, wrapping, alignment and shadow. Draw
 * takes the lines from LayoutOf, which parses and wraps a text only when it has no kept layout,
 * then places each piece and copies its texture from the TextCache. EndFrame ages the layouts and
 * the cache together.
 */
#include "app/render/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/render/RichText.h"

namespace {
constexpr long kKeepLayoutFrames = 120;
}  // namespace

size_t TextPainter::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>()(k.text);
    for (unsigned v : {static_cast<unsigned>(k.size), static_cast<unsigned>(k.bold),
                       static_cast<unsigned>(k.maxWidth), k.color, static_cast<unsigned>(k.markup)})
        h = h * 1099511628211u ^ v;
    return h;
}

TextPainter::TextPainter(Painter& painter, TextCache& cache) : painter_(painter), cache_(cache) {}

const std::vector<TextLine>& TextPainter::LayoutOf(const std::string& text, const Style& style,
                                                   int maxWidth) {
    // The colour is part of the key because the kept pieces carry it in their style. Alignment,
    // shadow and vertical centring are applied while drawing, so they can differ for one layout.
    const unsigned color = (unsigned{style.color.r} << 24) | (unsigned{style.color.g} << 16) |
                           (unsigned{style.color.b} << 8) | style.color.a;
    Key key{text, style.pixelSize, style.bold, maxWidth, color, style.markup};
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        const TextStyle base{style.color, style.bold};
        const auto runs =
            style.markup ? RichText::Parse(text, base) : std::vector<TextRun>{{text, base}};
        const int px = style.pixelSize;
        // Wrapping measures with the same cache and pixel size that Draw uses, so the line widths
        // match the fonts drawn.
        auto measure = [&](const std::string& s, bool bold) { return cache_.Measure(s, px, bold); };
        it = layouts_.emplace(std::move(key), Layout{TextLayout::Wrap(runs, maxWidth, measure), 0})
                 .first;
    }
    it->second.lastUsed = frame_;
    return it->second.lines;
}

void TextPainter::Draw(const std::string& text, const eng::Rect& rect, const Style& style) {
    if (text.empty() || style.pixelSize < 2 || style.color.a == 0)
        return;
    // Rounding down keeps lines inside the rectangle. The least is 1 because 0 means no limit: a
    // width of 0.4 must still wrap.
    const int maxWidth = style.wrap ? std::max(1, static_cast<int>(std::floor(rect.w))) : 0;
    const auto& lines = LayoutOf(text, style, maxWidth);
    const int lineHeight = cache_.LineHeight(style.pixelSize, style.bold);
    const float blockHeight = static_cast<float>(lineHeight * static_cast<int>(lines.size()));
    // Three lines of 20 in a height of 100 start 20 down; in a height of 40 they start 10 above
    // the rectangle and run over equally at both ends.
    float y = style.middle ? rect.y + (rect.h - blockHeight) * 0.5f : rect.y;
    for (const TextLine& line : lines) {
        float x = rect.x;
        if (style.align == eng::Label::Align::Center)
            x += (rect.w - static_cast<float>(line.width)) * 0.5f;
        else if (style.align == eng::Label::Align::Right)
            x += rect.w - static_cast<float>(line.width);
        for (const TextLine::Piece& piece : line.pieces) {
            const float px = x + static_cast<float>(piece.x);
            if (style.shadow) {
                // The offset grows with the text but is at least a pixel: size 14 gives 1, size 28
                // gives 2.
                const float off = std::max(1.0f, std::round(style.pixelSize / 14.0f));
                const eng::Color dark{0, 0, 0,
                                      static_cast<unsigned char>(piece.style.color.a * 0.8f)};
                // The shadow goes down before its piece, which then covers it.
                const TextCache::Text& shade =
                    cache_.Get(piece.text, style.pixelSize, piece.style.bold, dark);
                painter_.DrawTexture(shade.texture, px + off, y + off, shade.width, shade.height);
            }
            const TextCache::Text& t =
                cache_.Get(piece.text, style.pixelSize, piece.style.bold, piece.style.color);
            painter_.DrawTexture(t.texture, px, y, t.width, t.height);
        }
        y += static_cast<float>(lineHeight);
    }
}

// The text is measured as it stands, so any markup in it counts as characters.
int TextPainter::Measure(const std::string& text, int pixelSize, bool bold) {
    return cache_.Measure(text, pixelSize, bold);
}

int TextPainter::LineHeight(int pixelSize, bool bold) {
    return cache_.LineHeight(pixelSize, bold);
}

// To be called once a frame, after drawing. It ends the cache's frame too, so a separate call to
// the cache's EndFrame would age its entries twice as fast.
void TextPainter::EndFrame() {
    ++frame_;
    cache_.EndFrame();
    if (frame_ % 30 == 0)
        std::erase_if(layouts_, [&](const auto& kv) {
            return frame_ - kv.second.lastUsed > kKeepLayoutFrames;
        });
}

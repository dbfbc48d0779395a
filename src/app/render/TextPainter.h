#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/Painter.h"
#include "app/render/TextCache.h"
#include "app/render/TextLayout.h"
#include "platform/ui/Label.h"

// Draws text with markup inside a rectangle: wrapped to its width, lines aligned left,
// centred or right, the block centred vertically (or from the top). Layouts are kept while
// the same text is drawn at the same size.
class TextPainter {
public:
    struct Style {
        int pixelSize = 16;
        eng::Color color{240, 240, 240, 255};
        bool bold = false;
        eng::Label::Align align = eng::Label::Align::Center;
        bool wrap = true;
        bool middle = true;   // centred vertically; false: from the top
        bool markup = true;   // false: tags are text (what a player typed)
        bool shadow = false;  // a dark copy just below, for text straight over the town
    };

    TextPainter(Painter& painter, TextCache& cache);

    void Draw(const std::string& text, const eng::Rect& rect, const Style& style);
    // Width of plain text (no markup) in pixels.
    int Measure(const std::string& text, int pixelSize, bool bold = false);
    int LineHeight(int pixelSize, bool bold = false);
    void EndFrame();

private:
    struct Key {
        std::string text;
        int size;
        bool bold;
        int maxWidth;
        unsigned color;
        bool markup;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Layout {
        std::vector<TextLine> lines;
        long lastUsed = 0;
    };
    const std::vector<TextLine>& LayoutOf(const std::string& text, const Style& style,
                                          int maxWidth);

    Painter& painter_;
    TextCache& cache_;
    std::unordered_map<Key, Layout, KeyHash> layouts_;
    long frame_ = 0;
};

#pragma once

#include <string>
#include <vector>

#include "app/render/Painter.h"
#include "app/render/TextPainter.h"

// The text over the town: the shapes' captions and the edge markers' names and distances.
// Gathered while the town and the markers are drawn, then placed together (LabelPlacer) so
// that none covers another or the interface, the most important first, and drawn last on
// small dark plates at a size that grows with the window (never under kMinPixels).
class WorldLabels {
public:
    // In the order they are placed: a label of an earlier kind keeps its place, one of a
    // later kind moves aside or is hidden.
    enum class Kind { Person, Zone, Car, Edge, Building, Seller };

    static constexpr int kMinPixels = 14;
    static constexpr int kPixelsAt720 = 16;

    WorldLabels(Painter& painter, TextPainter& text) : painter_(painter), text_(text) {}

    void Begin(eng::Vec2 screen);
    // A caption for a shape whose screen bounds are `shape`; `color` is the shape's.
    void AddCaption(const std::string& text, Kind kind, const eng::Rect& shape, eng::Color color);
    // An edge marker's label centred at `at`, beside its dart at `dart`, free to move along
    // the edge (`along`, (1, 0) or (0, 1)) only as far as keeps it beside the dart; the
    // nearer of two edge labels is placed first.
    void AddEdge(const std::string& text, eng::Vec2 at, eng::Vec2 along, float distance,
                 eng::Vec2 dart);
    // No label is placed over `area` (a widget, a pin, a dart).
    void Block(const eng::Rect& area) { blocked_.push_back(area); }
    // Places and draws what was gathered; the boxes drawn are kept until the next Begin.
    void Draw();
    const std::vector<eng::Rect>& drawn() const { return drawn_; }
    // The text of each box drawn, in the same order.
    const std::vector<std::string>& drawnTexts() const { return drawnTexts_; }

    static int PixelSize(eng::Vec2 screen);

private:
    struct Item {
        std::string text;
        Kind kind;
        eng::Rect anchor;  // the shape's bounds, or the edge label's preferred box
        eng::Vec2 along;
        float distance = 0.0f;
        eng::Color plate;
        eng::Vec2 dart;  // an edge label's dart
    };

    std::vector<eng::Rect> Candidates(const Item& item, eng::Vec2 size) const;

    Painter& painter_;
    TextPainter& text_;
    eng::Vec2 screen_;
    std::vector<Item> items_;
    std::vector<eng::Rect> blocked_;
    std::vector<eng::Rect> drawn_;
    std::vector<std::string> drawnTexts_;
};

#include "app/render/WorldLabels.h"

#include <algorithm>
#include <cmath>

#include "app/render/LabelPlacer.h"

namespace {

constexpr eng::Color kPlate{18, 20, 26, 205};
constexpr eng::Color kInk{250, 250, 250, 255};
constexpr float kPadX = 5.0f;
constexpr float kPadY = 2.0f;
// How many steps an edge label may slide along the edge either way: no farther than beside
// its dart, so that the label stays with the dart it names.
constexpr int kEdgeSlides = 2;
// Half the room a dart takes along the edge.
constexpr float kDartHalf = 14.0f;

eng::Color PlateFor(eng::Color shape) {
    // A zone keeps a hint of its own colour; the plate stays dark enough for white text.
    return {static_cast<unsigned char>(shape.r * 0.35f),
            static_cast<unsigned char>(shape.g * 0.35f),
            static_cast<unsigned char>(shape.b * 0.35f), 225};
}

eng::Rect Centred(eng::Vec2 c, eng::Vec2 size) {
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace

int WorldLabels::PixelSize(eng::Vec2 screen) {
    const int scaled = static_cast<int>(std::lround(kPixelsAt720 * screen.y / 720.0f));
    return std::max(kMinPixels, scaled);
}

void WorldLabels::Begin(eng::Vec2 screen) {
    screen_ = screen;
    items_.clear();
    blocked_.clear();
    drawn_.clear();
    drawnTexts_.clear();
}

void WorldLabels::AddCaption(const std::string& text, Kind kind, const eng::Rect& shape,
                             eng::Color color) {
    const bool tinted = kind == Kind::Zone;
    items_.push_back({text, kind, shape, {}, 0.0f, tinted ? PlateFor(color) : kPlate});
}

void WorldLabels::AddEdge(const std::string& text, eng::Vec2 at, eng::Vec2 along, float distance,
                          eng::Vec2 dart) {
    items_.push_back({text, Kind::Edge, {at.x, at.y, 0, 0}, along, distance, kPlate, dart});
}

std::vector<eng::Rect> WorldLabels::Candidates(const Item& item, eng::Vec2 size) const {
    const eng::Rect& a = item.anchor;
    const eng::Vec2 centre{a.x + a.w * 0.5f, a.y + a.h * 0.5f};
    const float g = LabelPlacer::kGap + 1.0f;
    const eng::Vec2 above{centre.x, a.y - size.y * 0.5f - g};
    const eng::Vec2 below{centre.x, a.y + a.h + size.y * 0.5f + g};
    const eng::Vec2 right{a.x + a.w + size.x * 0.5f + g, centre.y};
    const eng::Vec2 left{a.x - size.x * 0.5f - g, centre.y};
    std::vector<eng::Rect> out;
    switch (item.kind) {
        case Kind::Edge: {
            out.push_back(Centred(centre, size));
            const float gap = kDartHalf + LabelPlacer::kGap;
            if (std::fabs(item.along.x) > 0.5f) {
                // Top or bottom: over (or under) the dart, then half a label to either side,
                // then on the dart's own row beside it.
                const float half = size.x * 0.5f + gap;
                out.push_back(Centred(centre + eng::Vec2{half, 0.0f}, size));
                out.push_back(Centred(centre - eng::Vec2{half, 0.0f}, size));
                out.push_back(Centred(item.dart + eng::Vec2{half, 0.0f}, size));
                out.push_back(Centred(item.dart - eng::Vec2{half, 0.0f}, size));
            } else {
                // A side: beside the dart, then a line or two up or down.
                for (int k = 1; k <= kEdgeSlides; ++k) {
                    const eng::Vec2 far{0.0f, (size.y + LabelPlacer::kGap) * static_cast<float>(k)};
                    out.push_back(Centred(centre + far, size));
                    out.push_back(Centred(centre - far, size));
                }
            }
            break;
        }
        case Kind::Zone:
        case Kind::Building:
            out = {Centred(centre, size), Centred(above, size), Centred(below, size)};
            break;
        default:
            out = {Centred(above, size), Centred(below, size), Centred(right, size),
                   Centred(left, size)};
            break;
    }
    return out;
}

void WorldLabels::Draw() {
    LabelPlacer placer({0, 0, screen_.x, screen_.y});
    for (const eng::Rect& r : blocked_)
        placer.Block(r);
    std::vector<const Item*> order;
    for (const Item& item : items_)
        order.push_back(&item);
    std::stable_sort(order.begin(), order.end(), [](const Item* x, const Item* y) {
        if (x->kind != y->kind)
            return x->kind < y->kind;
        return x->distance < y->distance;
    });

    TextPainter::Style style;
    style.pixelSize = PixelSize(screen_);
    style.bold = true;
    style.wrap = false;
    style.markup = false;
    style.color = kInk;
    const float lineHeight = static_cast<float>(text_.LineHeight(style.pixelSize, true));
    for (const Item* item : order) {
        const float w = static_cast<float>(text_.Measure(item->text, style.pixelSize, true));
        const eng::Vec2 size{w + 2 * kPadX, lineHeight + 2 * kPadY};
        const std::optional<eng::Rect> box = placer.Place(Candidates(*item, size));
        if (!box)
            continue;
        painter_.FillRoundedRect(*box, size.y * 0.3f, item->plate);
        text_.Draw(item->text, *box, style);
        drawn_.push_back(*box);
        drawnTexts_.push_back(item->text);
    }
}

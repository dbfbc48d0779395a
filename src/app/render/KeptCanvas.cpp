/*
 * Saves redrawing a canvas whose widgets look the same as before. End finds how far the canvas's
 * widgets run in the drawing order; Draw hashes what they show and, from the layer's answer,
 * copies the layer, records into it or draws straight through. UncoveredPart relies on the same
 * End to tell whether such a canvas closes the order, and works out the rectangle it leaves
 * visible. The layer is made by the first Draw and lasts until Release, so its content carries
 * over between frames.
 */
#include "app/render/KeptCanvas.h"

#include <algorithm>
#include <cmath>

#include "app/render/KeyHash.h"
#include "app/render/WidgetPainter.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"

KeptCanvas::KeptCanvas(Painter& painter) : painter_(painter) {}

void KeptCanvas::Release() {
    layer_.reset();
}

std::optional<eng::Rect> KeptCanvas::UncoveredPart(const std::vector<eng::Widget*>& order,
                                                   eng::Vec2 screen) {
    // The last canvas drawn, after the immediate-mode pass (which goes in before the device
    // views' canvases), kept, on an opaque panel of whole pixels along three edges of the
    // screen: the rest of the screen is a rectangle.
    size_t first = order.size();
    for (size_t i = 0; i < order.size(); ++i) {
        // End gives back i itself for a widget that roots no kept canvas, so only a root whose run
        // reaches the last widget matches.
        if (End(order, i) == order.size()) {
            first = i;
            break;
        }
    }
    if (first == order.size())
        return std::nullopt;
    const auto* canvas = order[first]->gameObject().GetComponent<eng::Canvas>();
    if (canvas->sortOrder < eng::GuiPass::kNativeViewSortOrder)
        return std::nullopt;
    const eng::Rect r = order[first]->ScreenRect();
    const auto whole = [](float v) { return v == std::floor(v); };
    if (!whole(r.x) || !whole(r.y) || !whole(r.w) || !whole(r.h))
        return std::nullopt;
    const bool left = r.x <= 0, top = r.y <= 0;
    const bool right = r.x + r.w >= screen.x, bottom = r.y + r.h >= screen.y;
    const float x0 = std::max(r.x, 0.0f), x1 = std::min(r.x + r.w, screen.x);
    const float y0 = std::max(r.y, 0.0f), y1 = std::min(r.y + r.h, screen.y);
    // A panel over the whole screen ends here too, with a rectangle of zero width rather than
    // none. On a 1280 by 720 screen, a full-height panel at x 960, 320 wide, takes the next branch
    // and leaves 0, 0, 960, 720.
    if (top && bottom && left)
        return eng::Rect{x1, 0.0f, screen.x - x1, screen.y};
    if (top && bottom && right)
        return eng::Rect{0.0f, 0.0f, x0, screen.y};
    if (left && right && top)
        return eng::Rect{0.0f, y1, screen.x, screen.y - y1};
    if (left && right && bottom)
        return eng::Rect{0.0f, 0.0f, screen.x, y0};
    return std::nullopt;
}

size_t KeptCanvas::End(const std::vector<eng::Widget*>& order, size_t first) {
    // A kept canvas's root is an opaque panel; its widgets are the ones drawn after it that
    // lie under the root.
    const eng::GameObject* root = &order[first]->gameObject();
    const auto* canvas = root->GetComponent<eng::Canvas>();
    const auto* panel = dynamic_cast<const eng::Panel*>(order[first]);
    if (!canvas || !canvas->kept || !panel || panel->color.a != 255)
        return first;
    size_t end = first + 1;
    // Climbs from each widget's parent to the root. The first widget outside the root ends the
    // run, so one under the root that is drawn later is not part of it.
    for (; end < order.size(); ++end) {
        const eng::GameObject* o = order[end]->gameObject().parent();
        while (o && o != root)
            o = o->parent();
        if (!o)
            break;
    }
    return end;
}

void KeptCanvas::Draw(const eng::World& world, const std::vector<eng::Widget*>& order, size_t first,
                      size_t end, const PointerAndCaret& view,
                      const std::function<void(const eng::Widget&)>& drawWidget) {
    painter_.ShowOnly(nullptr);
    if (!layer_)
        layer_ = std::make_unique<CanvasLayer>(painter_.sdl());
    // The pixels the panel's fill covers; nothing of the canvas may lie outside them.
    const eng::Rect r = order[first]->ScreenRect();
    // The casts drop fractions, and the minimum of 1 keeps a collapsed panel from giving an empty
    // area.
    const CanvasLayer::Area area{static_cast<int>(r.x), static_cast<int>(r.y),
                                 std::max(static_cast<int>(r.w), 1),
                                 std::max(static_cast<int>(r.h), 1)};
    KeyHash key;
    key.Add(world.screenSize());
    bool keepable = true;
    // Stops at the first widget that rules out keeping; the key is then incomplete, but it is only
    // read when all of them passed. The half pixel allows for the truncated area: with the panel
    // at x 0, a width of 300.4 still fits an area 300 wide, while 300.7 does not.
    for (size_t i = first; i < end && keepable; ++i) {
        const eng::Rect wr = order[i]->ScreenRect();
        keepable = WidgetPainter::DrawsAlone(*order[i]) && wr.x >= area.x && wr.y >= area.y &&
                   wr.x + wr.w <= area.x + area.w + 0.5f && wr.y + wr.h <= area.y + area.h + 0.5f;
        WidgetPainter::AddKey(*order[i], view, key);
    }
    const eng::Vec2 screen = painter_.OutputSize();
    const CanvasLayer::Plan plan =
        keepable ? layer_->Begin(key.value(), area, static_cast<int>(screen.x),
                                 static_cast<int>(screen.y))
                 : CanvasLayer::Plan::Draw;
    const auto touched = [&] {
        painter_.Touched(static_cast<float>(area.x), static_cast<float>(area.y),
                         static_cast<float>(area.x + area.w), static_cast<float>(area.y + area.h));
    };
    if (plan == CanvasLayer::Plan::Copy) {
        layer_->Copy();
        touched();
        return;
    }
    // If Record fails, the loop below still draws the widgets, and Finish is skipped.
    const bool recording = plan == CanvasLayer::Plan::Record && layer_->Record();
    for (size_t i = first; i < end; ++i)
        drawWidget(*order[i]);
    if (recording) {
        layer_->Finish();
        touched();
    }
}

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/render/CanvasLayer.h"
#include "app/render/Painter.h"
#include "app/render/PointerAndCaret.h"
#include "platform/core/Math.h"

namespace eng {
class Widget;
class World;
}  // namespace eng

// A canvas marked kept (Canvas::kept, the developer overlay) whose root is an opaque panel:
// drawn into its CanvasLayer once it looks the same two frames in a row, then copied from it
// while a key of everything its widgets show stays the same.
class KeptCanvas {
public:
    explicit KeptCanvas(Painter& painter);

    // Past the widgets of the kept canvas whose root panel is order[first]; `first` when it is
    // none.
    static size_t End(const std::vector<eng::Widget*>& order, size_t first);
    // The part of the screen left to see beside a kept canvas drawn over everything (the
    // developer overlay along an edge); none when nothing covers a part of it so.
    static std::optional<eng::Rect> UncoveredPart(const std::vector<eng::Widget*>& order,
                                                  eng::Vec2 screen);

    // Draws the kept canvas's widgets order[first, end), through `drawWidget` when they are
    // not copied from the layer.
    void Draw(const eng::World& world, const std::vector<eng::Widget*>& order, size_t first,
              size_t end, const PointerAndCaret& view,
              const std::function<void(const eng::Widget&)>& drawWidget);
    // Lets the layer go: a frame without a kept canvas.
    void Release();

private:
    Painter& painter_;
    std::unique_ptr<CanvasLayer> layer_;  // while a kept canvas is drawn
};

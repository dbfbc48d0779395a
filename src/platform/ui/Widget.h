#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// A rectangle in canvas units (y grows downwards).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// The placement of an interface element inside its parent's rectangle (or the canvas):
// anchors are fractions of the parent (0,0 top-left, 1,1 bottom-right); when both anchors
// agree, `size` is the element's size, otherwise it is added to the stretched span;
// `pos` moves the pivot point from where the anchors put it.
class Widget : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 pos;
    Vec2 size{100.0f, 30.0f};
    // Whether a click on this element stops here (labels let clicks through).
    bool raycastTarget = true;

    // In canvas units of the nearest canvas, given the screen size.
    Rect CanvasRect() const;
    // In screen pixels.
    Rect ScreenRect() const;
    // Pixels per canvas unit for the current screen.
    float Scale() const;
};

}  // namespace eng

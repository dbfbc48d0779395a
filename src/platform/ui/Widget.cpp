/*
 * Turns anchors, pivot, offset and size into a rectangle in canvas units, recursing up through
 * parent widgets until it meets the canvas or the screen, and multiplies by the canvas scale for
 * pixels.
 */
#include "platform/ui/Widget.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace eng {

float Widget::Scale() const {
    if (const Canvas* c = gameObject().GetComponentInParent<Canvas>())
        return c->Scale();
    return 1.0f;
}

Rect Widget::CanvasRect() const {
    Rect parent;
    const GameObject* p = gameObject().parent();
    const Widget* pw = p ? p->GetComponent<Widget>() : nullptr;
    if (pw) {
        parent = pw->CanvasRect();
    } else if (const Canvas* c = gameObject().GetComponentInParent<Canvas>()) {
        const Vec2 s = c->CanvasSize();
        parent = {0, 0, s.x, s.y};
    } else {
        const Vec2 s = world().screenSize();
        parent = {0, 0, s.x, s.y};
    }
    // With a parent 200 wide at x 0, anchors 0 and 1, pivot 0.5, pos 0 and size.x -20, w is 180,
    // ax is 100 and the left edge is 100 - 90 = 10.
    const float w = (anchorMax.x - anchorMin.x) * parent.w + size.x;
    const float h = (anchorMax.y - anchorMin.y) * parent.h + size.y;
    const float ax = parent.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * parent.w;
    const float ay = parent.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * parent.h;
    return {ax + pos.x - pivot.x * w, ay + pos.y - pivot.y * h, w, h};
}

Rect Widget::ScreenRect() const {
    const Rect r = CanvasRect();
    const float s = Scale();
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

}  // namespace eng

#include "platform/ui/Canvas.h"

#include "platform/core/World.h"

namespace eng {

float Canvas::Scale() const {
    const Vec2 screen = world().screenSize();
    return referenceResolution.y > 0 ? screen.y / referenceResolution.y : 1.0f;
}

Vec2 Canvas::CanvasSize() const {
    const Vec2 screen = world().screenSize();
    const float s = Scale();
    return {s > 0 ? screen.x / s : referenceResolution.x, referenceResolution.y};
}

}  // namespace eng

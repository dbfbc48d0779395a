/*
 * Derives a canvas's pixel scale and unit size from the screen.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/World.h"

namespace eng {

float Canvas::Scale() const {
    const Vec2 screen = world().screenSize();
    float s = referenceResolution.y > 0 ? screen.y / referenceResolution.y : 1.0f;
    // With reference height 1080 and minimumWidth 1440, a 1080 x 1920 screen drops from 1.78 to
    // 0.75.
    if (minimumWidth > 0 && screen.x < minimumWidth * s)
        s = screen.x / minimumWidth;
    return s;
}

Vec2 Canvas::CanvasSize() const {
    const Vec2 screen = world().screenSize();
    const float s = Scale();
    if (s <= 0)
        return referenceResolution;
    return {screen.x / s, screen.y / s};
}

}  // namespace eng

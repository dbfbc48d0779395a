#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {

// A top-down view centred on its object. The renderer uses the first enabled, shown camera.
// `yaw` turns the view (degrees); `pitch` tilts it, shown as a change of zoom.
class Camera : public Component {
public:
    float pixelsPerUnit = 12.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    Color background{60, 120, 60, 255};

    // World point to screen pixels, for a screen of the given size.
    Vec2 WorldToScreen(Vec2 world, Vec2 screenSize) const;
    float Zoom() const;
};

}  // namespace eng

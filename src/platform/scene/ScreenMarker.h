#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// A marker drawn over the town at a screen position: a pin over its object while that is on
// screen, a dart on the screen edge pointing the way while it is not. Whatever places
// markers fills in the position each frame; the renderer draws every enabled one.
class ScreenMarker : public Component {
public:
    Color color{255, 210, 60, 255};

    // Where the marker sits this frame, in screen pixels, and whether it sits on the screen
    // edge because its object is off screen.
    Vec2 screenPosition;
    bool onEdge = false;
    float edgeAngle = 0.0f;  // degrees, the direction it points when on the edge
    float distance = 0.0f;   // metres from whatever it is measured from
};

}  // namespace eng

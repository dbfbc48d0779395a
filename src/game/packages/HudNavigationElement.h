#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// One navigation marker (a car's pointer). The game only enables or disables it; enabled
// markers are placed and drawn by the navigation system.
class HudNavigationElement : public eng::Component {
public:
    eng::Color color{255, 210, 60, 255};

    // Where the system put the marker this frame, in screen pixels, and whether it sits on
    // the screen edge because its object is off screen.
    eng::Vec2 screenPosition;
    bool onEdge = false;
    float edgeAngle = 0.0f;  // degrees, the direction it points when on the edge
    float distance = 0.0f;   // metres from the tracked player

    static void Reflect(eng::TypeBuilder<HudNavigationElement>& t);
};

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

class World;

// A top-down view centred on its object. The renderer uses the first enabled, shown camera.
// `yaw` turns the view (degrees); `pitch` tilts it, shown as a change of zoom.
class Camera : public Component {
public:
    float pixelsPerUnit = 12.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    Color background{60, 120, 60, 255};
    // With a reference height, pixelsPerUnit holds for a screen that tall and the zoom
    // follows the window's height, so a smaller window shows the same stretch of town.
    float referenceHeight = 0.0f;

    // How the camera maps the town onto a screen of one size, worked out once for placing
    // many points.
    struct View {
        Vec2 centre;  // the camera's position in the town
        Turn turn;    // by -yaw
        float zoom = 1.0f;
        Vec2 screenSize;
        Vec2 ToScreen(Vec2 world) const;
    };
    View ViewOn(Vec2 screenSize) const;
    // World point to screen pixels, for a screen of the given size.
    Vec2 WorldToScreen(Vec2 world, Vec2 screenSize) const;
    // Pixels per world unit on a screen of the given size.
    float Zoom(Vec2 screenSize) const;

    // The camera the town is seen through: the first enabled one on a shown object, or null.
    static const Camera* Showing(const World& world);
};

}  // namespace eng

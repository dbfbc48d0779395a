/*
 * Maps world points to screen pixels: ViewOn gathers centre, turn and zoom once, and
 * View::ToScreen applies them to each point.
 */
#include "platform/scene/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace eng {

const Camera* Camera::Showing(const World& world) {
    for (const Camera* c : world.FindObjectsOfType<Camera>()) {
        if (c->enabled())
            return c;
    }
    return nullptr;
}

float Camera::Zoom(Vec2 screen) const {
    const float fit = referenceHeight > 0.0f && screen.y > 0.0f ? screen.y / referenceHeight : 1.0f;
    // A steeper look (larger pitch) brings the ground closer.
    return pixelsPerUnit * fit * std::clamp(1.0f + pitch / 90.0f, 0.5f, 2.0f);
}

Camera::View Camera::ViewOn(Vec2 screen) const {
    return {gameObject().position(), Turn(-yaw), Zoom(screen), screen};
}

Vec2 Camera::View::ToScreen(Vec2 w) const {
    const Vec2 rel = turn(w - centre);
    // The vertical axis is flipped, as screen y grows downwards.
    return {screenSize.x * 0.5f + rel.x * zoom, screenSize.y * 0.5f - rel.y * zoom};
}

Vec2 Camera::WorldToScreen(Vec2 w, Vec2 screen) const {
    return ViewOn(screen).ToScreen(w);
}

}  // namespace eng

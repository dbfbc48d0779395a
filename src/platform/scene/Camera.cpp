#include "platform/scene/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace eng {

float Camera::Zoom(Vec2 screen) const {
    const float fit = referenceHeight > 0.0f && screen.y > 0.0f ? screen.y / referenceHeight : 1.0f;
    // A steeper look (larger pitch) brings the ground closer.
    return pixelsPerUnit * fit * std::clamp(1.0f + pitch / 90.0f, 0.5f, 2.0f);
}

Vec2 Camera::WorldToScreen(Vec2 w, Vec2 screen) const {
    const Vec2 rel = Rotate(w - gameObject().position(), -yaw);
    const float z = Zoom(screen);
    return {screen.x * 0.5f + rel.x * z, screen.y * 0.5f - rel.y * z};
}

}  // namespace eng

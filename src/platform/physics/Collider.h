#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace eng {

// A volume on the ground plane: a box (size, axis-aligned in the world) or a circle.
// Trigger volumes report bodies (non-trigger colliders) entering and leaving them. Solid
// volumes (a building's walls) are neither: what moves by itself does not move into them.
class Collider : public Component {
public:
    enum class Shape { Box, Circle };

    Shape shape = Shape::Box;
    Vec2 size{1.0f, 1.0f};  // box width and depth
    float radius = 0.5f;    // circle
    Vec2 offset;            // centre relative to the object
    bool isTrigger = false;
    bool isSolid = false;

    // Inline, like Place(): every volume is placed at every physics step.
    Vec2 Centre() const { return gameObject().position() + offset; }
    bool Overlaps(const Collider& other) const;
    // The volume where it stands now, for testing one volume against many.
    struct Placed {
        Shape shape;
        Vec2 centre;
        Vec2 half;  // HalfExtents()
        float radius;
        bool Overlaps(const Placed& other) const;  // inline: every pair at every step
    };
    Placed Place() const { return {shape, Centre(), HalfExtents(), radius}; }
    bool Contains(Vec2 point) const;
    // Half the extent along each axis, as a box (circles give their radius).
    Vec2 HalfExtents() const {
        return shape == Shape::Circle ? Vec2{radius, radius} : Vec2{size.x * 0.5f, size.y * 0.5f};
    }
};

inline bool Collider::Placed::Overlaps(const Placed& o) const {
    const Vec2 a = centre, b = o.centre;
    if (shape == Shape::Circle && o.shape == Shape::Circle)
        return Distance(a, b) <= radius + o.radius;
    if (shape == Shape::Box && o.shape == Shape::Box) {
        const Vec2 ha = half, hb = o.half;
        return std::fabs(a.x - b.x) <= ha.x + hb.x && std::fabs(a.y - b.y) <= ha.y + hb.y;
    }
    const Placed& box = shape == Shape::Box ? *this : o;
    const Placed& circle = shape == Shape::Box ? o : *this;
    const Vec2 bc = box.centre, cc = circle.centre, h = box.half;
    const Vec2 nearest{std::clamp(cc.x, bc.x - h.x, bc.x + h.x),
                       std::clamp(cc.y, bc.y - h.y, bc.y + h.y)};
    return Distance(nearest, cc) <= circle.radius;
}

}  // namespace eng

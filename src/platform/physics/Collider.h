#pragma once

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
        bool Overlaps(const Placed& other) const;
    };
    Placed Place() const { return {shape, Centre(), HalfExtents(), radius}; }
    bool Contains(Vec2 point) const;
    // Half the extent along each axis, as a box (circles give their radius).
    Vec2 HalfExtents() const {
        return shape == Shape::Circle ? Vec2{radius, radius} : Vec2{size.x * 0.5f, size.y * 0.5f};
    }
};

}  // namespace eng

/*
 * Tests a point against the volume where its object stands now, edges included, and compares two
 * volumes by placing both for Placed::Overlaps.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace eng {

bool Collider::Contains(Vec2 p) const {
    const Vec2 c = Centre();
    if (shape == Shape::Circle)
        return Distance(c, p) <= radius;
    const Vec2 h = HalfExtents();
    return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y;
}

bool Collider::Overlaps(const Collider& o) const {
    return Place().Overlaps(o.Place());
}

}  // namespace eng

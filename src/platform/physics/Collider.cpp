#include "platform/physics/Collider.h"

#include <algorithm>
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

bool Collider::Placed::Overlaps(const Placed& o) const {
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

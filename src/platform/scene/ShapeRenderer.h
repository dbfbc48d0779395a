#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// Draws its object in the town as a coloured box or disc, turned with the object.
class ShapeRenderer : public Component {
public:
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    Vec2 size{1.0f, 1.0f};
    Color color{200, 200, 200, 255};
    int order = 0;        // higher draws later (on top)
    std::string caption;  // small text drawn on the shape
};

}  // namespace eng

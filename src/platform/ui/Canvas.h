#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// Root of an interface tree. The canvas keeps the reference height and widens or narrows
// with the screen's aspect, so elements anchored to an edge stay at that edge.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1920.0f, 1080.0f};
    int sortOrder = 0;

    float Scale() const;      // pixels per canvas unit
    Vec2 CanvasSize() const;  // in canvas units
};

}  // namespace eng

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// Root of an interface tree. The canvas keeps the reference height and widens or narrows
// with the screen's aspect, so elements anchored to an edge stay at that edge. On a screen
// narrower than `minimumWidth` canvas units (a portrait window) it shrinks instead, so that
// that width always fits and the canvas grows taller.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1920.0f, 1080.0f};
    int sortOrder = 0;
    float minimumWidth = 0.0f;  // 0: the reference height is always kept
    // Drawn into a kept picture and copied from it while nothing it shows changes, for a
    // canvas of many still texts (the developer overlay). Its root must be an opaque panel
    // holding everything of it, else it is drawn as any other.
    bool kept = false;

    float Scale() const;      // pixels per canvas unit
    Vec2 CanvasSize() const;  // in canvas units
};

}  // namespace eng

#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace eng {

class World;
class Widget;

// Which interface elements are visible, in drawing order, and which one a click lands on.
class UiSystem {
public:
    // Shown widgets, canvases by sort order, parents before children (later draws on top).
    static std::vector<Widget*> DrawOrder(const World& world);
    // The topmost click-catching widget under the screen point, or null.
    static Widget* HitTest(const World& world, Vec2 screenPoint);
    // Presses the button (or clicks the toggle) under the point; true when one took it.
    static bool Click(const World& world, Vec2 screenPoint);
};

}  // namespace eng

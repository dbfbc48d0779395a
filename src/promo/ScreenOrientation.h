#pragma once

#include "platform/core/World.h"

// The screen's orientation as a phone reports it. A window is never turned over: one taller
// than wide is portrait, any other is landscape-left (the usual way of holding it sideways).
enum class ScreenOrientation { Portrait, LandscapeLeft };

inline ScreenOrientation OrientationOf(const eng::World& world) {
    const eng::Vec2 size = world.screenSize();
    return size.y > size.x ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

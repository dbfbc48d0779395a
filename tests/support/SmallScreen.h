#pragma once

// The size of the small screen that the drawing tests render the game into.
inline constexpr int kW = 640, kH = 360;

#pragma once

// Colours the drawing tests paint with and look for in the pixels.

#include "platform/core/Math.h"

inline const eng::Color kBlack{0, 0, 0, 255};
inline const eng::Color kWhite{255, 255, 255, 255};
inline const eng::Color kRed{200, 40, 40, 255};

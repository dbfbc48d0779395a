#pragma once

#include "platform/ui/Widget.h"

namespace eng {

// A coloured image; a bar fills from the left by `fillAmount` (0 to 1).
class Image : public Widget {
public:
    Color color{255, 255, 255, 255};
    float fillAmount = 1.0f;
};

}  // namespace eng

#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace eng {

// A coloured image; a bar fills from the left by `fillAmount` (0 to 1). With a `sprite` (a
// picture file under the data folder's resources, "Cross Promotions/Art/x.png") the picture
// fills the rectangle, tinted by `color`; without one, or when it cannot be read, the colour.
class Image : public Widget {
public:
    Color color{255, 255, 255, 255};
    float fillAmount = 1.0f;
    std::string sprite;
};

}  // namespace eng

#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// Dresses its object in a picture. On an object with a shape, the picture is drawn in the
// shape's place and drawing order instead of the flat box or disc (the shape keeps its
// caption, and a picture that cannot be loaded leaves the flat shape); on an interface
// element, the picture fills the element's rectangle.
class SpriteRenderer : public Component {
public:
    std::string image;    // a picture under the data's art/ folder, without ".png"
    std::string overlay;  // drawn over the image as it is, never tinted (windows, lights)
    // In world units, centred on the object and turned with it; zero: the shape's size.
    Vec2 size{0.0f, 0.0f};
    // The world size of one repeat of the image; zero: the image is stretched over `size`.
    Vec2 tile{0.0f, 0.0f};
    // Multiplies the image's colours (white keeps them); with tintFromShape also by the
    // shape's colour, so a white car body takes its car's colour.
    Color tint{255, 255, 255, 255};
    bool tintFromShape = false;
};

}  // namespace eng

#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Widget.h"

namespace eng {

// What a component may draw straight onto the screen in the immediate-mode pass (OnGUI):
// pictures of its own pixels and short texts, in screen pixels from the top-left corner.
// The desktop's renderer implements it; runs without a screen have none and skip the pass.
class GuiPainter {
public:
    struct TextStyle {
        int fontSize = 12;
        bool bold = false;
        Color color{255, 255, 255, 255};
    };

    virtual ~GuiPainter() = default;

    virtual Vec2 ScreenSize() const = 0;
    // `width` x `height` pixels (row by row from the top) stretched over `r`, replacing what
    // is under them (no blending). `serial` names the picture: the painter uploads it the
    // first time it sees the serial and reuses that texture afterwards, so a new picture must
    // come with a new serial.
    virtual void DrawPixels(std::uint64_t serial, int width, int height, const Color* pixels,
                            const Rect& r) = 0;
    // One line of text from the top-left corner of `r`.
    virtual void DrawText(const std::string& text, const Rect& r, const TextStyle& style) = 0;
};

}  // namespace eng

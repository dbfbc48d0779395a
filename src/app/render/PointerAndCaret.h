#pragma once

#include "platform/core/Math.h"

namespace eng {
class InputField;
}

// The desktop's pointer and caret, as the renderer draws them beyond the widgets themselves:
// the hovered button, the focused field and its blinking caret (none in a screenshot).
struct PointerAndCaret {
    const eng::InputField* focused = nullptr;  // the field being typed into
    eng::Vec2 pointer{-1.0e9f, -1.0e9f};       // mouse position in screen pixels
    bool caretVisible = true;                  // the caret blinks
};

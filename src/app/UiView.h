#pragma once

#include "platform/core/Math.h"

namespace eng {
class InputField;
}

// What the front end knows about the interface beyond the widgets themselves.
struct UiView {
    const eng::InputField* focused = nullptr;  // the field being typed into
    eng::Vec2 pointer{-1.0e9f, -1.0e9f};       // mouse position in screen pixels
    bool caretVisible = true;                  // the caret blinks
};

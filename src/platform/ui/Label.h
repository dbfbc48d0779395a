#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace eng {

// A line or block of text. Line breaks in `text` start new lines.
class Label : public Widget {
public:
    enum class Align { Left, Center, Right };

    Label() { raycastTarget = false; }

    std::string text;
    int fontSize = 28;
    Color color{240, 240, 240, 255};
    Align align = Align::Center;

    void SetText(std::string t) { text = std::move(t); }
};

}  // namespace eng

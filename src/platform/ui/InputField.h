#pragma once

#include <string>

#include "platform/core/Callbacks.h"
#include "platform/ui/Widget.h"

namespace eng {

// A one-line text field. The desktop front end types into the focused field.
class InputField : public Widget {
public:
    std::string text;
    std::string placeholder;
    int fontSize = 28;
    int characterLimit = 0;  // 0: no limit
    CallbackList onEndEdit;

    void SetText(std::string t);
};

}  // namespace eng

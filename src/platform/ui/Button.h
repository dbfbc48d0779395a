#pragma once

#include <string>

#include "platform/core/Callbacks.h"
#include "platform/ui/Widget.h"

namespace eng {

// A button with an optional caption. Pressing it runs onClick when it is shown and
// interactable.
class Button : public Widget {
public:
    std::string text;
    int fontSize = 28;
    Color color{70, 110, 180, 255};
    bool interactable = true;
    CallbackList onClick;

    // A press as a player would make it; false when it was not shown or not interactable.
    bool Press();
};

}  // namespace eng

#pragma once

#include <string>

#include "platform/core/Callbacks.h"
#include "platform/ui/Widget.h"

namespace eng {

// An on/off switch; a change of state runs onValueChanged with the new state.
class Toggle : public Widget {
public:
    std::string text;
    int fontSize = 28;
    bool isOn = false;
    bool interactable = true;
    Callbacks<bool> onValueChanged;

    void SetIsOn(bool on);
    // A click as a player would make it: flips the state.
    bool Click();
};

}  // namespace eng

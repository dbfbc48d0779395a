/*
 * Changes a switch's state, running its callbacks only when the value really differs.
 */
#include "platform/ui/Toggle.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
    if (isOn == on)
        return;
    isOn = on;
    onValueChanged.Invoke(on);
}

bool Toggle::Click() {
    if (!interactable || !isActiveAndEnabled())
        return false;
    SetIsOn(!isOn);
    return true;
}

}  // namespace eng

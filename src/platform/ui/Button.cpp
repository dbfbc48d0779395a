/*
 * Runs a button's callbacks, provided it is interactable and active.
 */
#include "platform/ui/Button.h"

namespace eng {

bool Button::Press() {
    if (!interactable || !isActiveAndEnabled())
        return false;
    onClick.Invoke();
    return true;
}

}  // namespace eng

/*
 * Stores a field's text, cut to characterLimit when that is positive.
 */
#include "platform/ui/InputField.h"

namespace eng {

void InputField::SetText(std::string t) {
    if (characterLimit > 0 && static_cast<int>(t.size()) > characterLimit)
        t.resize(characterLimit);
    text = std::move(t);
}

}  // namespace eng

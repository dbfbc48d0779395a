#pragma once

#include "platform/core/Component.h"

namespace eng {

// What a screen needs of the sound controller: the click of its buttons. The controller
// lives in a layer above the screens that click, so they find it through this base.
class ButtonSoundPlayer : public Component {
public:
    virtual void PlayButtonSound() = 0;
};

}  // namespace eng

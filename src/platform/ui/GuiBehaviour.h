#pragma once

#include "platform/core/Component.h"

namespace eng {

class GuiPainter;

// A component that draws in the immediate-mode pass: after the game's interface, below the
// device's own views (the ad network's), once per drawn frame while it is enabled on a shown
// object. Runs without a screen draw no frames and never call it.
class GuiBehaviour : public Component {
public:
    // Draws this frame's picture. It may change the component's own state but must not add
    // components or remove objects.
    virtual void OnGUI(GuiPainter& painter) = 0;
};

}  // namespace eng

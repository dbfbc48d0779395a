#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Widget.h"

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
    // The screen rectangles (pixels) this pass paints over with nothing showing through, as
    // its next picture would be: what hides the game's interface below it from the player.
    virtual void OpaqueRects(std::vector<Rect>& /*out*/) const {}
};

}  // namespace eng

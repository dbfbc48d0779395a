#pragma once

#include <vector>

#include "platform/ui/Widget.h"

namespace eng {

class GuiPainter;
class World;

// The immediate-mode drawing pass of a frame.
class GuiPass {
public:
    // Canvases from this sort order up stand for the device's own views (the ad network's
    // banners and full-screen ads), which lie above everything the game draws, this pass
    // included.
    static constexpr int kNativeViewSortOrder = 900;

    // OnGUI of every enabled GuiBehaviour on a shown object, in creation order.
    static void Run(const World& world, GuiPainter& painter);
    // What the pass's drawers paint opaque (their OpaqueRects), in screen pixels.
    static std::vector<Rect> OpaqueRects(const World& world);
};

}  // namespace eng

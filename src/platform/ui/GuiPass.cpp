#include "platform/ui/GuiPass.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/GuiBehaviour.h"

namespace eng {

void GuiPass::Run(const World& world, GuiPainter& painter) {
    // By index: the list is the world's own, and a drawer must not add to it; a copy would
    // cost an allocation every frame.
    const std::vector<Component*>& drawers = world.ComponentsOfType<GuiBehaviour>();
    for (size_t i = 0; i < drawers.size(); ++i) {
        Component* c = drawers[i];
        if (c->isActiveAndEnabled() && !c->gameObject().destroyed())
            static_cast<GuiBehaviour*>(c)->OnGUI(painter);
    }
}

std::vector<Rect> GuiPass::OpaqueRects(const World& world) {
    std::vector<Rect> rects;
    for (Component* c : world.ComponentsOfType<GuiBehaviour>()) {
        if (c->isActiveAndEnabled() && !c->gameObject().destroyed())
            static_cast<const GuiBehaviour*>(c)->OpaqueRects(rects);
    }
    return rects;
}

}  // namespace eng

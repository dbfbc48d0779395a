/*
 * Lists the visible widgets from back to front and finds what a click lands on. HitTest walks
 * DrawOrder's list backwards, and Click passes the hit to a Button or Toggle at or above it.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Widget.h"

namespace eng {
namespace {
// Depth first, parents before children, so children draw on top. An inactive object hides its
// whole subtree, a disabled widget only itself.
void Collect(GameObject* o, std::vector<Widget*>& out) {
    if (!o->activeSelf() || o->destroyed())
        return;
    for (const auto& c : o->components()) {
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->enabled())
            out.push_back(w);
    }
    for (GameObject* child : o->children())
        Collect(child, out);
}
}  // namespace

std::vector<Widget*> UiSystem::DrawOrder(const World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        // A canvas inside another is drawn as part of it; one under a plain object (the ad
        // controller's own canvas) is a top-level canvas of its own.
        const GameObject* parent = c->gameObject().parent();
        if (!parent || !parent->GetComponentInParent<Canvas>())
            canvases.push_back(c);
    }
    // Stable, so canvases with equal sortOrder keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Widget*> out;
    for (Canvas* c : canvases)
        Collect(&c->gameObject(), out);
    return out;
}

Widget* UiSystem::HitTest(const World& world, Vec2 p) {
    const auto order = DrawOrder(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if ((*it)->raycastTarget && (*it)->ScreenRect().Contains(p))
            return *it;
    }
    return nullptr;
}

bool UiSystem::Click(const World& world, Vec2 p) {
    Widget* hit = HitTest(world, p);
    if (!hit)
        return false;
    // The hit may be a picture inside the button, hence the search upwards. A Button that refuses
    // the press ends the click; no Toggle is tried.
    if (auto* b = hit->gameObject().GetComponentInParent<Button>())
        return b->Press();
    if (auto* t = hit->gameObject().GetComponentInParent<Toggle>())
        return t->Click();
    return false;
}

}  // namespace eng

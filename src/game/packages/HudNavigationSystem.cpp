#include "game/packages/HudNavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/packages/HudNavigationElement.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

void HudNavigationSystem::SetTracked(eng::GameObject* player, eng::Camera* camera) {
    trackedPlayer = player;
    trackedCamera = camera;
}

void HudNavigationSystem::Update() {
    const eng::Camera* camera = trackedCamera.get();
    if (!camera)
        return;
    const eng::Vec2 screen = world().screenSize();
    const eng::Vec2 centre = screen * 0.5f;
    const float halfW = std::max(centre.x - edgeMargin, 0.0f);
    const float halfH = std::max(centre.y - edgeMargin, 0.0f);
    const eng::Camera::View view = camera->ViewOn(screen);
    const eng::GameObject* player = trackedPlayer.get();
    const eng::Vec2 from = player ? player->position() : eng::Vec2{};

    // What every marker is placed from this frame; only its own position (the first two
    // values) differs from one marker to the next.
    HudNavigationElement::PlacedFrom placedFrom{
        {0.0f, 0.0f, from.x, from.y, player ? 1.0f : 0.0f, view.centre.x, view.centre.y,
         view.turn.c, view.turn.s, view.zoom, screen.x, screen.y, edgeMargin}};

    // The markers as FindObjectsOfType gives them, without a list made each frame.
    for (eng::Component* component : world().ComponentsOfType<HudNavigationElement>()) {
        auto* e = static_cast<HudNavigationElement*>(component);
        const eng::GameObject& object = e->gameObject();
        if (object.destroyed() || !object.activeInHierarchy() || !e->enabled())
            continue;
        const eng::Vec2 at = object.position();
        placedFrom.values[0] = at.x;
        placedFrom.values[1] = at.y;
        if (e->placed && e->placedFrom == placedFrom)
            continue;
        e->placedFrom = placedFrom;
        e->placed = true;
        e->distance = player ? eng::Distance(from, at) : 0.0f;

        const eng::Vec2 p = view.ToScreen(at);
        const eng::Vec2 d = p - centre;
        if (std::fabs(d.x) <= halfW && std::fabs(d.y) <= halfH) {
            e->screenPosition = p;
            e->onEdge = false;
            continue;
        }
        // Slide the marker back along the line from the centre until it meets the border.
        const float inf = std::numeric_limits<float>::infinity();
        const float tx = d.x != 0.0f ? halfW / std::fabs(d.x) : inf;
        const float ty = d.y != 0.0f ? halfH / std::fabs(d.y) : inf;
        e->screenPosition = centre + d * std::min(tx, ty);
        e->onEdge = true;
        // Screen y grows downwards; the angle is counted anticlockwise from the right.
        e->edgeAngle = std::atan2(-d.y, d.x) * eng::kDegreesPerRadian;
    }
}

void HudNavigationSystem::Reflect(eng::TypeBuilder<HudNavigationSystem>& t) {
    t.Field("trackedPlayer", &HudNavigationSystem::trackedPlayer)
        .Field("trackedCamera", &HudNavigationSystem::trackedCamera)
        .Field("edgeMargin", &HudNavigationSystem::edgeMargin);
}

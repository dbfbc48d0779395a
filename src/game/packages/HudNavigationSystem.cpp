#include "game/packages/HudNavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/packages/HudNavigationElement.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace {}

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

    for (HudNavigationElement* e : world().FindObjectsOfType<HudNavigationElement>()) {
        if (!e->enabled())
            continue;
        const eng::Vec2 at = e->gameObject().position();
        e->distance = trackedPlayer ? eng::Distance(trackedPlayer->position(), at) : 0.0f;

        const eng::Vec2 p = camera->WorldToScreen(at, screen);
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

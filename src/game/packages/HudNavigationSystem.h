#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Camera.h"

// The navigation marker package: positions every enabled marker on the screen each frame,
// measured from the tracked player and drawn through the tracked camera; markers of cars
// off screen sit on the screen edge pointing the way.
class HudNavigationSystem : public eng::Component {
public:
    eng::Ref<eng::GameObject> trackedPlayer;
    eng::Ref<eng::Camera> trackedCamera;
    float edgeMargin = 24.0f;  // pixels kept between an edge marker and the screen border

    void SetTracked(eng::GameObject* player, eng::Camera* camera);
    void Update() override;

    static void Reflect(eng::TypeBuilder<HudNavigationSystem>& t);
};

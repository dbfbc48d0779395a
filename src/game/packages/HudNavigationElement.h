#pragma once

#include "platform/scene/ScreenMarker.h"

// One navigation marker (a car's pointer). The game only enables or disables it; enabled
// markers are placed by the navigation system (distance measured from the tracked player)
// and drawn as screen markers.
class HudNavigationElement : public eng::ScreenMarker {
public:
    static void Reflect(eng::TypeBuilder<HudNavigationElement>& t);
};

#pragma once

#include <cstring>

#include "platform/scene/ScreenMarker.h"

// One navigation marker (a car's pointer). The game only enables or disables it; enabled
// markers are placed by the navigation system (distance measured from the tracked player)
// and drawn as screen markers.
class HudNavigationElement : public eng::ScreenMarker {
public:
    static void Reflect(eng::TypeBuilder<HudNavigationElement>& t);

    // What the navigation system last placed the marker from (the marker's and the player's
    // positions, the view): while none of it changes, the placement stands as it is. Kept
    // bit for bit, so that a change of sign of a zero counts as a change too.
    struct PlacedFrom {
        float values[13] = {};
        // Inline: compared for every marker in every frame.
        bool operator==(const PlacedFrom& o) const {
            return std::memcmp(values, o.values, sizeof values) == 0;
        }
    };
    PlacedFrom placedFrom;
    bool placed = false;
};

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// Moves its interface element from `from` to `to` (its `pos`, canvas units) over `seconds`
// of game time, starting again each time it is shown: the bus crossing the travel panel.
class SlideAcross : public Component {
public:
    Vec2 from;
    Vec2 to;
    float seconds = 1.0f;

    void OnEnable() override;
    void Update() override;

private:
    void Place();

    float elapsed_ = 0.0f;
};

}  // namespace eng

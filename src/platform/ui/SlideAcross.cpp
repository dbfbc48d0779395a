/*
 * Moves the widget on the same object in a straight line, restarting from zero whenever it is
 * enabled.
 */
#include "platform/ui/SlideAcross.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Widget.h"

namespace eng {

void SlideAcross::OnEnable() {
    elapsed_ = 0.0f;
    Place();
}

void SlideAcross::Update() {
    elapsed_ += world().clock().deltaTime;
    Place();
}

void SlideAcross::Place() {
    Widget* widget = gameObject().GetComponent<Widget>();
    if (!widget)
        return;
    // Clamped so the widget rests at `to`; a duration of zero puts it there at once.
    const float t = seconds > 0.0f ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
    widget->pos = from + (to - from) * t;
}

}  // namespace eng

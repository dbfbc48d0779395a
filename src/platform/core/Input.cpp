/*
 * Turns held keys into two axis values: opposite keys cancel to 0, and D together with Right still
 * counts as 1.
 */
#include "platform/core/Input.h"

namespace eng {

float Input::Horizontal() const {
    float v = 0.0f;
    if (GetKey(Key::D) || GetKey(Key::Right))
        v += 1.0f;
    if (GetKey(Key::A) || GetKey(Key::Left))
        v -= 1.0f;
    return v;
}

float Input::Vertical() const {
    float v = 0.0f;
    if (GetKey(Key::W) || GetKey(Key::Up))
        v += 1.0f;
    if (GetKey(Key::S) || GetKey(Key::Down))
        v -= 1.0f;
    return v;
}

}  // namespace eng

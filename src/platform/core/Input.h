#pragma once

#include <set>
#include <string>

#include "platform/core/Math.h"

namespace eng {

enum class Key { W, A, S, D, Up, Down, Left, Right, Space, E, F, Escape, Enter, Shift, Backspace };

// Keyboard and pointer state for this frame. The desktop front end feeds it; headless runs
// leave it empty. "Down" means pressed during this frame.
class Input {
public:
    bool GetKey(Key k) const { return held_.count(k) > 0; }
    bool GetKeyDown(Key k) const { return pressed_.count(k) > 0; }
    // -1..1 from A/D or arrows, and W/S or arrows.
    float Horizontal() const;
    float Vertical() const;

    void Press(Key k) {
        if (!held_.count(k))
            pressed_.insert(k);
        held_.insert(k);
    }
    void Release(Key k) { held_.erase(k); }
    void ReleaseAll() { held_.clear(); }
    // Called by the world at the end of each frame.
    void EndFrame() { pressed_.clear(); }

private:
    std::set<Key> held_;
    std::set<Key> pressed_;
};

}  // namespace eng

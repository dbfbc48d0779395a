#pragma once

#include <optional>
#include <vector>

#include "platform/ui/Widget.h"

// Finds room on the screen for text labels so that none covers another or a blocked area
// (the interface's widgets, the markers' pins). Labels are placed one after another, the
// most important first: each takes the first of its candidate places that is inside the
// screen and free, or none (the label is hidden).
class LabelPlacer {
public:
    // Space kept between two labels, in pixels.
    static constexpr float kGap = 2.0f;

    explicit LabelPlacer(eng::Rect screen) : screen_(screen) {}

    // Nothing may be placed over `area`.
    void Block(const eng::Rect& area) { taken_.push_back(area); }
    // The first free candidate (each a box of the label's size), which is then taken.
    std::optional<eng::Rect> Place(const std::vector<eng::Rect>& candidates);
    bool Free(const eng::Rect& box) const;

    static bool Overlap(const eng::Rect& a, const eng::Rect& b, float gap = 0.0f);

private:
    eng::Rect screen_;
    std::vector<eng::Rect> taken_;
};

/*
 * Places boxes greedily: a granted box joins the blocked areas, so earlier Place calls win and no
 * space is given back.
 */
#include "app/render/LabelPlacer.h"

bool LabelPlacer::Overlap(const eng::Rect& a, const eng::Rect& b, float gap) {
    // The comparisons are strict, so with a gap of 2 boxes exactly 2 pixels apart do not overlap.
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap &&
           b.y < a.y + a.h + gap;
}

bool LabelPlacer::Free(const eng::Rect& box) const {
    if (box.x < screen_.x || box.y < screen_.y || box.x + box.w > screen_.x + screen_.w ||
        box.y + box.h > screen_.y + screen_.h)
        return false;
    for (const eng::Rect& t : taken_) {
        if (Overlap(box, t, kGap))
            return false;
    }
    return true;
}

std::optional<eng::Rect> LabelPlacer::Place(const std::vector<eng::Rect>& candidates) {
    for (const eng::Rect& box : candidates) {
        if (Free(box)) {
            taken_.push_back(box);
            return box;
        }
    }
    return std::nullopt;
}

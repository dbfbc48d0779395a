/*
 * Keeps a grid of flags over the screen, one per cell, and turns the set ones into rectangles.
 * Reset must size the grid first, since Add and All mark nothing while it is empty. Areas only
 * reads the flags, so damage stays until the next Reset.
 */
#include "app/render/ScreenDamage.h"

#include <algorithm>
#include <cmath>

void ScreenDamage::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounded up, so a partial cell covers the edge: a width of 100 gives 4 columns, the last 4
    // pixels wide.
    columns_ = (width_ + kCellWidth - 1) / kCellWidth;
    rows_ = (height_ + kCellHeight - 1) / kCellHeight;
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
    any_ = false;
}

void ScreenDamage::All() {
    std::fill(cells_.begin(), cells_.end(), 1);
    any_ = !cells_.empty();
}

void ScreenDamage::Add(float x0, float y0, float x1, float y1) {
    if (cells_.empty() || !(x0 <= x1) || !(y0 <= y1))  // NaN too: nothing known drawn
        return;
    // Cells, not pixels: clamp while still in floating point, so a far-off corner cannot
    // overflow an int.
    const auto cell = [](float v, int size, int limit) {
        return static_cast<int>(
            std::clamp(std::floor(v / static_cast<float>(size)), 0.0f, static_cast<float>(limit)));
    };
    // The start may clamp to columns_, which marks it as past the right edge; the end is
    // exclusive. From 32 to 64 pixels, the spare pixel makes this cells 0 to 2.
    const int c0 = cell(x0 - 1.0f, kCellWidth, columns_);
    const int c1 = cell(x1 + 1.0f, kCellWidth, columns_ - 1) + 1;
    const int r0 = cell(y0 - 1.0f, kCellHeight, rows_);
    const int r1 = cell(y1 + 1.0f, kCellHeight, rows_ - 1) + 1;
    // Clamping would move a box left of or above the screen into the first cells, so the unclamped
    // ends are tested.
    if (x1 + 1.0f < 0.0f || y1 + 1.0f < 0.0f || c0 >= columns_ || r0 >= rows_)
        return;
    for (int r = r0; r < r1; ++r) {
        unsigned char* row = cells_.data() + static_cast<size_t>(r) * columns_;
        std::fill(row + c0, row + c1, 1);
    }
    any_ = true;
}

// The result is overwritten by the next call.
const std::vector<OpaqueCovers::Area>& ScreenDamage::Areas() {
    areas_.clear();
    if (!any_)
        return areas_;
    for (int r = 0; r < rows_; ++r) {
        const unsigned char* row = cells_.data() + static_cast<size_t>(r) * columns_;
        const int y = r * kCellHeight, h = std::min(kCellHeight, height_ - y);
        for (int c = 0; c < columns_;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < columns_ && row[c])
                ++c;
            const int x = start * kCellWidth, w = std::min(c * kCellWidth, width_) - x;
            const auto above = std::find_if(areas_.begin(), areas_.end(), [&](const auto& a) {
                return a.x == x && a.w == w && a.y + a.h == y;
            });
            if (above != areas_.end())
                above->h += h;
            else
                areas_.push_back({x, y, w, h});
        }
    }
    return areas_;
}

#pragma once

#include <vector>

#include "app/render/OpaqueCovers.h"

// The parts of a screen drawn on since it last showed the town's layer whole, in cells of
// kCellWidth x kCellHeight pixels: what a frame copies back from the layer when the screen
// keeps its pixels from one frame to the next, in place of the whole layer. A frame of many
// small drawings so adds up to a few rectangles.
class ScreenDamage {
public:
    static constexpr int kCellWidth = 32, kCellHeight = 16;

    // A screen of the given size that shows the layer everywhere.
    void Reset(int width, int height);
    // The whole screen was drawn on.
    void All();
    // The pixels from (x0, y0) to (x1, y1) were drawn on (with a pixel to spare around them,
    // for what the drawing rounds out; cut to the screen).
    void Add(float x0, float y0, float x1, float y1);
    bool Empty() const { return !any_; }
    bool SizeIs(int width, int height) const { return width == width_ && height == height_; }
    // The damaged cells as rectangles of whole pixels within the screen, a cell's row run
    // grown down over the rows below that have the same run.
    const std::vector<OpaqueCovers::Area>& Areas();

private:
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<unsigned char> cells_;  // row by row, 1: drawn on
    bool any_ = false;
    std::vector<OpaqueCovers::Area> areas_;  // Areas' answer, reused
};

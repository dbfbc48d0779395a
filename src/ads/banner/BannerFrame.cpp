/*
 * Builds the pictures of banner frames and paints their pixels on first read. The two factories
 * choose the border shape, the constructor only stores the values, and Painted later fills the
 * buffer once by asking IsBorder about each pixel.
 */
#include "ads/banner/BannerFrame.h"

#include <algorithm>
#include <atomic>

namespace {
// Atomic, so two frames constructed on different threads still draw different serials.
std::atomic<std::uint64_t> nextSerial{1};
}  // namespace

BannerFrame::BannerFrame(Border kind, int width, int height, eng::Color fill, eng::Color border,
                         int borderWidth)
    : serial_(nextSerial++),
      kind_(kind),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      fill_(fill),
      border_(border),
      borderWidth_(borderWidth) {}

BannerFrame BannerFrame::Boxed(int width, int height, eng::Color fill, eng::Color border,
                               int borderWidth) {
    return BannerFrame(Border::AllSides, width, height, fill, border, borderWidth);
}

BannerFrame BannerFrame::Spanning(int width, int height, eng::Color fill, eng::Color border,
                                  int borderWidth) {
    return BannerFrame(Border::Spanning, width, height, fill, border, borderWidth);
}

bool BannerFrame::IsBorder(int x, int y) const {
    // With a height of 60 and a border of 3, the border rows are 0 to 2 and 57 to 59 (y > 56).
    const bool rows = y < borderWidth_ || y > height_ - borderWidth_ - 1;
    if (kind_ == Border::Spanning)
        return rows || x == 0 || x == width_ - 1;
    return rows || x < borderWidth_ || x > width_ - borderWidth_ - 1;
}

const std::vector<eng::Color>& BannerFrame::Painted() const {
    if (painted_)
        return pixels_;
    pixels_.assign(static_cast<size_t>(width_) * height_, fill_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (IsBorder(x, y))
                pixels_[y * width_ + x] = border_;
    painted_ = true;
    return pixels_;
}

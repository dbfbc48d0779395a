#include "ads/banner/BannerFrame.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}  // namespace

BannerFrame::BannerFrame(int width, int height, eng::Color fill)
    : serial_(nextSerial++),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

BannerFrame BannerFrame::Boxed(int width, int height, eng::Color fill, eng::Color border,
                               int borderWidth) {
    BannerFrame f(width, height, fill);
    for (int y = 0; y < f.height_; ++y)
        for (int x = 0; x < f.width_; ++x)
            if (x < borderWidth || x > f.width_ - borderWidth - 1 || y < borderWidth ||
                y > f.height_ - borderWidth - 1)
                f.pixels_[y * f.width_ + x] = border;
    return f;
}

BannerFrame BannerFrame::Spanning(int width, int height, eng::Color fill, eng::Color border,
                                  int borderWidth) {
    BannerFrame f(width, height, fill);
    for (int y = 0; y < f.height_; ++y)
        for (int x = 0; x < f.width_; ++x)
            if (x == 0 || x == f.width_ - 1 || y < borderWidth || y > f.height_ - borderWidth - 1)
                f.pixels_[y * f.width_ + x] = border;
    return f;
}

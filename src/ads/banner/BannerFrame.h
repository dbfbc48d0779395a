#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

// The picture of one banner frame: a filled rectangle of whole pixels with a border (32-bit
// colour, row by row from the top). The pixels are painted the first time they are read, so
// a frame made where nothing is drawn (a headless run) costs no painting. Every picture made
// has a serial of its own, by which a screen painter keeps its texture.
class BannerFrame {
public:
    // A frame with a border of `borderWidth` pixels on all four sides.
    static BannerFrame Boxed(int width, int height, eng::Color fill, eng::Color border,
                             int borderWidth);
    // A full-width frame: the border on the top and bottom `borderWidth` rows and on the
    // outermost column at each side.
    static BannerFrame Spanning(int width, int height, eng::Color fill, eng::Color border,
                                int borderWidth);

    int width() const { return width_; }
    int height() const { return height_; }
    eng::Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    eng::Color Pixel(int x, int y) const { return Painted()[y * width_ + x]; }
    const eng::Color* pixels() const { return Painted().data(); }
    std::uint64_t serial() const { return serial_; }

private:
    enum class Border { AllSides, Spanning };
    BannerFrame(Border kind, int width, int height, eng::Color fill, eng::Color border,
                int borderWidth);
    const std::vector<eng::Color>& Painted() const;
    bool IsBorder(int x, int y) const;

    std::uint64_t serial_;
    Border kind_;
    int width_ = 0, height_ = 0;
    eng::Color fill_, border_;
    int borderWidth_ = 0;
    mutable bool painted_ = false;
    mutable std::vector<eng::Color> pixels_;
};

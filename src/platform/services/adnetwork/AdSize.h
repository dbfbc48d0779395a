#pragma once

namespace eng::adnet {

// The size of a banner in density-independent points. A width of FullWidth stands for the
// whole width of the screen; an anchored adaptive size of that width takes its height when a
// banner view is created on a screen.
class AdSize {
public:
    enum class Type { Standard, SmartBanner, AnchoredAdaptive };
    static constexpr int FullWidth = -1;

    // 320 x 50.
    static AdSize Banner();
    // The whole width, height by the screen's height (32, 50 or 90).
    static AdSize SmartBanner();
    // 300 x 250.
    static AdSize MediumRectangle();
    // A full-width banner for landscape screens whose height follows from the width.
    static AdSize GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(int width);

    // The height of an anchored adaptive banner `widthDp` points wide.
    static int AnchoredAdaptiveHeight(int widthDp);
    // The height of a smart banner on a screen `screenHeightDp` points high.
    static int SmartBannerHeight(int screenHeightDp);

    AdSize(int width, int height, Type type = Type::Standard)
        : width_(width), height_(height), type_(type) {}

    int Width() const { return width_; }
    // 0 for a full-width adaptive or smart size until it is placed on a screen.
    int Height() const { return height_; }
    Type AdType() const { return type_; }
    bool IsAdaptive() const { return type_ == Type::AnchoredAdaptive; }
    bool operator==(const AdSize& o) const = default;

    // The size on a screen of these points: full widths and pending heights resolved.
    AdSize OnScreen(int screenWidthDp, int screenHeightDp) const;

private:
    int width_ = 0;
    int height_ = 0;
    Type type_ = Type::Standard;
};

}  // namespace eng::adnet

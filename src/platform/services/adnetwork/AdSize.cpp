/*
 * Makes the banner sizes and turns them into concrete ones for a screen. A size may carry
 * FullWidth or a height of 0 as placeholders, which OnScreen fills in.
 */
#include "platform/services/adnetwork/AdSize.h"

#include <algorithm>
#include <cmath>

namespace eng::adnet {

AdSize AdSize::Banner() {
    return {320, 50};
}

AdSize AdSize::SmartBanner() {
    return {FullWidth, 0, Type::SmartBanner};
}

AdSize AdSize::MediumRectangle() {
    return {300, 250};
}

AdSize AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    if (width == FullWidth)
        return {FullWidth, 0, Type::AnchoredAdaptive};
    return {width, AnchoredAdaptiveHeight(width), Type::AnchoredAdaptive};
}

int AdSize::AnchoredAdaptiveHeight(int widthDp) {
    // A landscape strip: an eighth of the width, kept between the standard banner's
    // height and the tallest banner the network serves.
    const int h = static_cast<int>(std::lround(std::max(widthDp, 0) / 8.0));
    return std::clamp(h, 50, 90);
}

int AdSize::SmartBannerHeight(int screenHeightDp) {
    // The bounds are inclusive: 400 gives 32, 401 gives 50.
    if (screenHeightDp <= 400)
        return 32;
    if (screenHeightDp <= 720)
        return 50;
    return 90;
}

AdSize AdSize::OnScreen(int screenWidthDp, int screenHeightDp) const {
    const int w = width_ == FullWidth ? screenWidthDp : width_;
    int h = height_;
    // A smart banner's height follows the screen's height, an adaptive one's the resolved width,
    // so w must be settled first.
    if (type_ == Type::SmartBanner)
        h = SmartBannerHeight(screenHeightDp);
    else if (type_ == Type::AnchoredAdaptive && h <= 0)
        h = AnchoredAdaptiveHeight(w);
    return {w, h, type_};
}

}  // namespace eng::adnet

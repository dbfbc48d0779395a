/*
 * Paints bordered background frames, each with a small "AD" label, behind three kinds of ad view:
 * banner, adaptive banner and native. A view's pixel size is stored first; the next PaintFrames
 * adds a margin to it, creates the texture and fixes the position, and OnGUI draws what FrameRects
 * returns. The texture pointer doubles as state: while it is null the stored size is the bare ad
 * size, and once it is set the size includes the margin. Refresh watches the screen and safe area
 * and, when the screen size changes, has the frames rescaled and repainted. Painting and drawing
 * need AdController::instance with showBannerBackground on.
 */
#include "ads/banner/BannerBgManager.h"

#include <algorithm>
#include <cctype>
#include <locale>
#include <sstream>

#include "ads/controller/AdController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/adnetwork/BannerView.h"
#include "platform/services/adnetwork/TestAdViews.h"
#include "platform/ui/GuiPainter.h"

eng::Vec2 BannerBgManager::Screen() const {
    return world().screenSize();
}

float BannerBgManager::Dpi() const {
    // 160 dots per inch is taken as one pixel per point, so "dpi * n / 160" below means n points
    // in pixels: at 2 pixels per point the dpi is 320 and 290 points become 580 pixels.
    return eng::adnet::TestAdViews::PixelsPerPoint(Screen()) * 160.0f;
}

bool BannerBgManager::SmartBanner() const {
    return AdController::instance && AdController::instance->HasSmartbanner;
}

// --- Frame sizes ---------------------------------------------------------------------------------

void BannerBgManager::SetBannerSize(const eng::adnet::BannerView& view) {
    // Dropping the texture marks the new size as bare, so the next PaintFrames adds the margin and
    // works out the position again. Keeping it would leave the old frame on screen.
    bannerTexture.reset();
    bannerWidht = view.GetWidthInPixels();
    bannerHeight = view.GetHeightInPixels();
    // A view that reports no usable size gets the default one, so its frame still shows.
    if (bannerWidht <= 0 || bannerHeight <= 0)
        SetDefaultBannerSize();
}

void BannerBgManager::SetAdaptivBannerSize(const eng::adnet::BannerView& view) {
    adaptiveTexture.reset();
    adaptiveBannerWidht = view.GetWidthInPixels();
    adaptiveBannerHeight = view.GetHeightInPixels();
    if (adaptiveBannerWidht <= 0 || adaptiveBannerHeight <= 0)
        SetDefaultAdaptiveBannerSize();
}

void BannerBgManager::SetNativeSize(const eng::adnet::BannerView& view) {
    nativeTexture.reset();
    nativeWidht = view.GetWidthInPixels();
    nativeHeight = view.GetHeightInPixels();
    if (nativeWidht <= 0 || nativeHeight <= 0)
        SetDefaultNativeSize();
}

void BannerBgManager::SetDefaultBannerSize() {
    const float dpi = Dpi();
    // At one pixel per point the bare 290 by 30 grows by PaintBoxed's 30 and 20 to a frame of 320
    // by 50. The margin is in pixels and does not scale: at 2 pixels per point 580 by 60 becomes
    // 610 by 80.
    defaultBannerWidht = SmartBanner() ? Screen().x : dpi * 290 / 160;
    defaultBannerHeight = dpi * 30 / 160;
    bannerWidht = defaultBannerWidht;
    bannerHeight = defaultBannerHeight;
}

void BannerBgManager::SetDefaultAdaptiveBannerSize() {
    defaultAdaptiveWidht = Screen().x;
    // Only 20 points high because PaintFrames adds 30 pixels to the height; the width is the
    // screen's and gets no margin.
    defaultAdaptiveHeight = Dpi() * 20 / 160;
    adaptiveBannerWidht = defaultAdaptiveWidht;
    adaptiveBannerHeight = defaultAdaptiveHeight;
}

void BannerBgManager::SetDefaultNativeSize() {
    const float dpi = Dpi();
    defaultNativeWidht = SmartBanner() ? Screen().x : dpi * 270 / 160;
    defaultNativeHeight = dpi * 230 / 160;
    nativeWidht = defaultNativeWidht;
    nativeHeight = defaultNativeHeight;
}

void BannerBgManager::DestroyBannerBG() {
    // Without a texture FrameRects skips the frame at once, and the zero size keeps PaintFrames
    // from creating a new one until a size is set again.
    bannerTexture.reset();
    bannerWidht = bannerHeight = 0;
}

void BannerBgManager::DestroyAdaptiveBannerBG() {
    adaptiveTexture.reset();
    adaptiveBannerWidht = adaptiveBannerHeight = 0;
}

void BannerBgManager::DestroyNativeG() {
    nativeTexture.reset();
    nativeWidht = nativeHeight = 0;
}

// --- Painting ---------------------------------------------------------------------------------

void BannerBgManager::Awake() {
    // These two flags change only the extents ApplySafeArea logs, not where frames are placed.
    ConformX = false;
    ConformY = false;
    Refresh();
}

void BannerBgManager::Update() {
    Refresh();
    PaintFrames();
}

// --- Safe area ----------------------------------------------------------------------------------

std::optional<BannerBgManager::SimDevice> BannerBgManager::ParseSimDevice(const std::string& name) {
    std::string lower = name;
    // Lower-casing makes the match ignore case, so "iPhoneX" is found as "iphonex". The unsigned
    // char parameter matters, since tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "none")
        return SimDevice::None;
    if (lower == "iphonex")
        return SimDevice::iPhoneX;
    if (lower == "iphonexsmax")
        return SimDevice::iPhoneXsMax;
    if (lower == "pixel3xl_lsl")
        return SimDevice::Pixel3XL_LSL;
    if (lower == "pixel3xl_lsr")
        return SimDevice::Pixel3XL_LSR;
    // An unknown name gives nullopt, which callers can tell apart from "none", a valid choice that
    // turns simulation off.
    return std::nullopt;
}

// The result is in pixels with y measured up from the bottom edge. A simulated device takes
// precedence over the real one, and with neither the whole screen counts as safe.
eng::ScreenRect BannerBgManager::GetSafeArea() const {
    const eng::Vec2 screen = Screen();
    const SimulatedSafeArea* sim = nullptr;
    switch (Sim) {
        case SimDevice::iPhoneX:
            sim = &NSA_iPhoneX;
            break;
        case SimDevice::iPhoneXsMax:
            sim = &NSA_iPhoneXsMax;
            break;
        case SimDevice::Pixel3XL_LSL:
            sim = &NSA_Pixel3XL_LSL;
            break;
        case SimDevice::Pixel3XL_LSR:
            sim = &NSA_Pixel3XL_LSR;
            break;
        case SimDevice::None:
            break;
    }
    if (sim) {
        // The simulated areas are fractions of the screen, hence the multiplication. A square
        // screen counts as landscape, as it does in Refresh.
        const eng::ScreenRect& n = screen.y > screen.x ? sim->portrait : sim->landscape;
        return {n.x * screen.x, n.y * screen.y, n.width * screen.x, n.height * screen.y};
    }
    const eng::DeviceInfo* device = world().services().device;
    if (!device)
        return {0, 0, screen.x, screen.y};
    eng::ScreenRect r = device->SafeArea(screen);
    // On a screen 2000 high, an area 1850 high that starts 100 below the top gives 2000 - 100 -
    // 1850 = 50, the inset at the bottom. GetBannerPosition relies on this for BottomLeft.
    r.y = screen.y - r.y - r.height;  // from the top edge to the bottom edge
    return r;
}

// Runs from Update and again from OnGUI, so it returns early unless the safe area, screen size or
// orientation differs from the last one recorded.
void BannerBgManager::Refresh() {
    const eng::ScreenRect safe = GetSafeArea();
    const eng::Vec2 screen = Screen();
    const auto orientation = screen.y > screen.x ? eng::adnet::ScreenOrientation::Portrait
                                                 : eng::adnet::ScreenOrientation::Landscape;
    if (safe == LastSafeArea && screen.x == LastScreenSize.x && screen.y == LastScreenSize.y &&
        LastOrientation == orientation)
        return;
    // Must come before LastScreenSize is overwritten, because the rescaling needs the old size. A
    // last size of zero means there is nothing to scale from.
    if (LastScreenSize.x > 0 && LastScreenSize.y > 0 &&
        (screen.x != LastScreenSize.x || screen.y != LastScreenSize.y))
        FollowScreen(LastScreenSize, screen);
    LastScreenSize = screen;
    LastOrientation = orientation;
    ApplySafeArea(safe);
}

void BannerBgManager::FollowScreen(eng::Vec2 before, eng::Vec2 after) {
    using eng::adnet::TestAdViews;
    // Sizes scale by the change in pixels per point, not by the change in width or height.
    const float ratio = TestAdViews::PixelsPerPoint(after) / TestAdViews::PixelsPerPoint(before);
    // A painted frame holds its margin; the banner inside it scales with the points.
    auto boxed = [ratio](float& w, float& h, std::unique_ptr<BannerFrame>& texture) {
        if (w <= 0 || h <= 0)
            return;
        // Takes off the margin PaintBoxed added, so that only the ad size scales. With a ratio of
        // 1.5, a painted 610 by 80 goes back to 580 by 60, scales to 870 by 90 and is repainted as
        // 900 by 110. A size not yet painted has no margin to remove.
        if (texture) {
            w -= 30;
            h -= 20;
            texture.reset();
        }
        w *= ratio;
        h *= ratio;
    };
    boxed(bannerWidht, bannerHeight, bannerTexture);
    boxed(nativeWidht, nativeHeight, nativeTexture);
    if (adaptiveBannerWidht > 0 && adaptiveBannerHeight > 0) {
        // Only the height carries a margin here, and the width is simply replaced by that of the
        // new screen.
        if (adaptiveTexture) {
            adaptiveBannerHeight -= 30;
            adaptiveTexture.reset();
        }
        adaptiveBannerHeight *= ratio;
        adaptiveBannerWidht = after.x;
    }
    PaintFrames();
}

void BannerBgManager::ApplySafeArea(const eng::ScreenRect& r) {
    // Recorded before the logging check, since Refresh compares against it and GetBannerPosition
    // reads its y even when logging is off.
    LastSafeArea = r;
    if (!Logging)
        return;
    const eng::Vec2 screen = Screen();
    eng::ScreenRect shown = r;
    if (!ConformX) {
        shown.x = 0;
        shown.width = screen.x;
    }
    if (!ConformY) {
        shown.y = 0;
        shown.height = screen.y;
    }
    std::ostringstream line;
    line.imbue(std::locale::classic());
    line << "New safe area applied to " << gameObject().name() << ": x=" << shown.x
         << ", y=" << shown.y << ", w=" << shown.width << ", h=" << shown.height
         << " on full extents w=" << screen.x << ", h=" << screen.y;
    eng::Log::Info(line.str());
}

void BannerBgManager::PaintBoxed(float& width, float& height, std::unique_ptr<BannerFrame>& texture,
                                 eng::Color fill, eng::Color border) const {
    // Grows the caller's stored size in place, so this must run once per texture; calling it again
    // without first restoring the bare size would enlarge the frame by another 30 by 20.
    width += 30;
    height += 20;
    texture = std::make_unique<BannerFrame>(BannerFrame::Boxed(
        static_cast<int>(width), static_cast<int>(height), fill, border, borderWidth));
}

void BannerBgManager::PaintFrames() {
    const AdController* ads = AdController::instance;
    if (!ads || !ads->showBannerBackground)
        return;
    showBannerBg = bannerWidht > 0 && bannerHeight > 0;
    showAdaptiveBg = adaptiveBannerWidht > 0 && adaptiveBannerHeight > 0;
    showNativeBg = nativeWidht > 0 && nativeHeight > 0;
    // The null check keeps the margin from being added every frame. It also means the controller's
    // position setting is read only when a frame is painted, so a change to it shows after the
    // next repaint.
    if (showBannerBg && !bannerTexture) {
        PaintBoxed(bannerWidht, bannerHeight, bannerTexture, BannerColor, bannerBorderColor);
        bannerPos = GetBannerPosition(ads->banner_Position, bannerTexture->size(), false, 0);
    }
    if (showAdaptiveBg && !adaptiveTexture) {
        adaptiveBannerWidht = Screen().x;
        adaptiveBannerHeight += 30;
        adaptiveTexture = std::make_unique<BannerFrame>(BannerFrame::Spanning(
            static_cast<int>(adaptiveBannerWidht), static_cast<int>(adaptiveBannerHeight),
            adaptiveColor, adaptiveBorderColor, borderWidth));
        adaptivePos =
            GetBannerPosition(ads->adaptiveBannerPosition, adaptiveTexture->size(), false, 1);
    }
    if (showNativeBg && !nativeTexture) {
        PaintBoxed(nativeWidht, nativeHeight, nativeTexture, nativeColor, nativeBorderColor);
        nativePos = GetBannerPosition(ads->nativebannerPosition, nativeTexture->size(), false, 2);
    }
}

void BannerBgManager::OnGUI(eng::GuiPainter& painter) {
    const AdController* ads = AdController::instance;
    if (!ads || !ads->showBannerBackground)
        return;
    // Repeated here so that a size or screen change since the last Update is already in what gets
    // drawn.
    Refresh();
    PaintFrames();
    SafeAreaRect = GetSafeArea();
    for (const FrameRect& f : FrameRects())
        DrawFrame(painter, *f.frame, f.rect, f.label);
}

// Gives the rectangles for both drawing and OpaqueRects, so the two agree. The frame pointers are
// borrowed from the textures and dangle once a texture is reset, so use the list at once and don't
// store it.
std::vector<BannerBgManager::FrameRect> BannerBgManager::FrameRects() const {
    std::vector<FrameRect> rects;
    const AdController* ads = AdController::instance;
    if (!ads || !ads->showBannerBackground)
        return rects;
    const eng::Vec2 screen = Screen();
    // The full width lost to the safe area, left and right together: a 2400 wide screen with 2200
    // safe gives 200. It is worked out on each call, not stored in the positions.
    const float shift = screen.x - GetSafeArea().width;
    if (showBannerBg && bannerTexture)
        rects.push_back({bannerTexture.get(),
                         {bannerPos.posX + shift, bannerPos.posY, bannerTexture->size().x,
                          bannerTexture->size().y},
                         {bannerPos.labelX + shift, bannerPos.labelY}});
    // Not shifted, because this frame covers the full screen width whatever the safe area is.
    if (showAdaptiveBg && adaptiveTexture)
        rects.push_back({adaptiveTexture.get(),
                         {adaptivePos.posX, adaptivePos.posY, screen.x, adaptiveBannerHeight},
                         {adaptivePos.labelX, adaptivePos.labelY}});
    if (showNativeBg && nativeTexture)
        rects.push_back({nativeTexture.get(),
                         {nativePos.posX + shift, nativePos.posY, nativeTexture->size().x,
                          nativeTexture->size().y},
                         {nativePos.labelX + shift, nativePos.labelY}});
    return rects;
}

void BannerBgManager::OpaqueRects(std::vector<eng::Rect>& out) const {
    // Appends to the list and leaves what the caller already has in it.
    for (const FrameRect& f : FrameRects())
        out.push_back(f.rect);
}

void BannerBgManager::DrawFrame(eng::GuiPainter& painter, const BannerFrame& frame,
                                const eng::Rect& r, eng::Vec2 label) const {
    static const std::string kLabel = "AD";
    // The pixels go first so that the label lies on top of them.
    painter.DrawPixels(frame.serial(), frame.width(), frame.height(), frame.pixels(), r);
    const eng::GuiPainter::TextStyle style{label_FontSize, true, adLabelColor};
    painter.DrawText(
        kLabel,
        {label.x, label.y, static_cast<float>(label_Widht), static_cast<float>(label_Height)},
        style);
}

// --- Positions ----------------------------------------------------------------------------------

BannerBgManager::BannerPositionValues BannerBgManager::GetBannerPosition(int pos, eng::Vec2 texture,
                                                                         bool applySafeArea,
                                                                         int type) const {
    return GetBannerPosition(pos, texture, applySafeArea, type, Screen());
}

BannerBgManager::BannerPositionValues BannerBgManager::GetBannerPosition(int pos, eng::Vec2 texture,
                                                                         bool /*applySafeArea*/,
                                                                         int type,
                                                                         eng::Vec2 screen) const {
    // Positions here count down from the top left corner, in whole pixels; fractions are cut off
    // before halving. Cases that don't set a coordinate leave it at the default of
    // BannerPositionValues, as does an unknown position.
    const int W = static_cast<int>(screen.x), H = static_cast<int>(screen.y);
    const int TW = static_cast<int>(texture.x), TH = static_cast<int>(texture.y);
    const int bw = borderWidth, lw = label_Widht, fs = label_FontSize;
    // Centred rows move the label further in for a smart banner, which spans the screen.
    const int centredLabelIn = (type == 0 && SmartBanner()) ? bw + lw + fs : lw;
    BannerPositionValues v;
    switch (pos) {
        case 0:  // Top
            // A 610 wide frame on a 1080 wide screen starts at 540 - 305 = 235. A smart banner's
            // frame is the screen plus the margin, 1110, so it starts at 540 - 555 = -15 and
            // overhangs both edges.
            v.posX = W / 2 - TW / 2;
            v.labelX = v.posX + TW - centredLabelIn;
            v.labelY = v.posY + TH - bw - fs;
            break;
        case 1:  // Bottom
            v.posX = W / 2 - TW / 2;
            v.posY = H - TH;
            v.labelX = v.posX + TW - centredLabelIn;
            v.labelY = v.posY + bw;
            break;
        case 2:  // TopLeft
            v.labelX = TW - lw;
            v.labelY = TH - bw - 12;
            break;
        case 3:  // TopRight
            v.posX = W - TW;
            v.labelX = v.posX + bw;
            v.labelY = TH - bw - fs;
            break;
        case 4:  // BottomLeft
            // Raised by the bottom inset: with a height of 1920, a frame of 80 and an inset of 50,
            // it starts at 1790.
            v.posY = H - TH - static_cast<int>(LastSafeArea.y);
            v.labelX = TW - lw;
            v.labelY = v.posY + bw;
            break;
        case 5:  // BottomRight
            v.posX = W - TW;
            v.posY = H - TH;
            v.labelX = v.posX + bw;
            v.labelY = v.posY + bw;
            break;
        case 6:  // Center
            v.posX = W / 2 - TW / 2;
            v.posY = H / 2 - TH / 2;
            v.labelX = v.posX + TW - centredLabelIn;
            v.labelY = v.posY + TH - bw - fs;
            break;
        default:
            break;
    }
    if (type == 1)
        v.posX = 0;  // the adaptive frame always spans the screen from its left edge
    return v;
}

void BannerBgManager::Reflect(eng::TypeBuilder<BannerBgManager>& t) {
    // The strings are the names the fields are set by, so their spelling, "label_Widht" included,
    // has to stay in step with the data that uses them.
    t.Field("borderWidth", &BannerBgManager::borderWidth)
        .Field("label_Widht", &BannerBgManager::label_Widht)
        .Field("label_Height", &BannerBgManager::label_Height)
        .Field("label_FontSize", &BannerBgManager::label_FontSize)
        .Field("Logging", &BannerBgManager::Logging)
        .Field("BannerColor", &BannerBgManager::BannerColor)
        .Field("bannerBorderColor", &BannerBgManager::bannerBorderColor)
        .Field("adaptiveColor", &BannerBgManager::adaptiveColor)
        .Field("adaptiveBorderColor", &BannerBgManager::adaptiveBorderColor)
        .Field("nativeColor", &BannerBgManager::nativeColor)
        .Field("nativeBorderColor", &BannerBgManager::nativeBorderColor)
        .Field("adLabelColor", &BannerBgManager::adLabelColor);
}

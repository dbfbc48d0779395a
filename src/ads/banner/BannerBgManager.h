#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/banner/BannerFrame.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/adnetwork/AdTypes.h"
#include "platform/ui/GuiBehaviour.h"
#include "platform/ui/Widget.h"

namespace eng {
template <class T>
class TypeBuilder;
namespace adnet {
class BannerView;
}
}  // namespace eng

// The frames with the "AD" label behind the controller's banners: for each kind it keeps the
// size of its frame (from the banner view, or a default while the view reports none) and the
// position where the frame and its label go. A size of 0 means no frame. Sizes and positions
// are screen pixels with the origin at the top left. The frames are drawn in the
// immediate-mode pass of every drawn frame, below the banners themselves.
class BannerBgManager : public eng::GuiBehaviour {
public:
    struct BannerPositionValues {
        float posX = 0, posY = 0;      // top-left corner of the frame
        float labelX = 0, labelY = 0;  // top-left corner of the label
    };

    // --- Settings -------------------------------------------------------------------------
    int borderWidth = 3;
    int label_Widht = 20, label_Height = 20;
    int label_FontSize = 12;
    eng::Color BannerColor{40, 40, 40, 255}, bannerBorderColor{200, 200, 200, 255};
    eng::Color adaptiveColor{40, 40, 40, 255}, adaptiveBorderColor{200, 200, 200, 255};
    eng::Color nativeColor{40, 40, 40, 255}, nativeBorderColor{200, 200, 200, 255};
    eng::Color adLabelColor{255, 255, 255, 255};

    // --- State --------------------------------------------------------------------------------
    // The painted frames; an empty one is painted anew at its kind's size in the next pass.
    std::unique_ptr<BannerFrame> bannerTexture, adaptiveTexture, nativeTexture;
    bool showBannerBg = false, showAdaptiveBg = false, showNativeBg = false;
    float bannerWidht = 0, bannerHeight = 0, adaptiveBannerWidht = 0, adaptiveBannerHeight = 0,
          nativeWidht = 0, nativeHeight = 0;
    float defaultBannerWidht = 0, defaultBannerHeight = 0, defaultAdaptiveWidht = 0,
          defaultAdaptiveHeight = 0, defaultNativeWidht = 0, defaultNativeHeight = 0;
    BannerPositionValues bannerPos, adaptivePos, nativePos;

    // --- Frame sizes -------------------------------------------------------------------------
    // From the view's size in pixels; a view that reports none gets the default.
    void SetBannerSize(const eng::adnet::BannerView& view);
    void SetAdaptivBannerSize(const eng::adnet::BannerView& view);
    void SetNativeSize(const eng::adnet::BannerView& view);
    // Defaults in density-independent points (the painted picture, if any, is kept).
    void SetDefaultBannerSize();
    void SetDefaultAdaptiveBannerSize();
    void SetDefaultNativeSize();
    // No frame for the kind.
    void DestroyBannerBG();
    void DestroyAdaptiveBannerBG();
    void DestroyNativeG();

    // --- Painting (each frame) -------------------------------------------------------------
    // Paints the frames whose picture is empty (BANNER and NATIVE grow by 30 x 20 pixels, the
    // adaptive frame takes the screen width and grows by 30 in height) and places them.
    // Nothing happens while the controller's banner backgrounds are off. Painting in Update as
    // well as in the drawing pass keeps the sizes of runs without a screen (which have no
    // pass) the same as on the desktop.
    void Update() override;
    void PaintFrames();
    // Draws the painted frames and their "AD" labels (painting what is empty first); BANNER
    // and NATIVE move right by what the safe area takes from the screen's width.
    void OnGUI(eng::GuiPainter& painter) override;
    // The painted frames where they are drawn.
    void OpaqueRects(std::vector<eng::Rect>& out) const override;

    // --- Positions -----------------------------------------------------------------------------
    // Where a frame of `texture` pixels goes for a network position (Top 0 ... Center 6) on a
    // screen of `screen` pixels; `type` is the kind (0 BANNER, 1 ADAPTIVE, 2 NATIVE).
    // `applySafeArea` is kept for callers and has no effect.
    BannerPositionValues GetBannerPosition(int pos, eng::Vec2 texture, bool applySafeArea,
                                           int type) const;
    BannerPositionValues GetBannerPosition(int pos, eng::Vec2 texture, bool applySafeArea, int type,
                                           eng::Vec2 screen) const;

    // --- Safe area ---------------------------------------------------------------------------
    // A phone whose safe area a developer run simulates (one per program: --safe-area).
    enum class SimDevice {
        None = 0,
        iPhoneX = 1,
        iPhoneXsMax = 2,
        Pixel3XL_LSL = 3,
        Pixel3XL_LSR = 4
    };
    static inline SimDevice Sim = SimDevice::None;
    // "none", "iPhoneX", "iPhoneXsMax", "Pixel3XL_LSL" or "Pixel3XL_LSR" (any case).
    static std::optional<SimDevice> ParseSimDevice(const std::string& name);
    // The simulated safe areas as fractions of the screen, origin at the bottom left: the
    // portrait one, then the landscape one.
    struct SimulatedSafeArea {
        eng::ScreenRect portrait, landscape;
    };
    static constexpr SimulatedSafeArea NSA_iPhoneX{{0, 0.0418719f, 1, 0.9039409f},
                                                   {0.0541872f, 0.056f, 0.8916256f, 0.944f}};
    static constexpr SimulatedSafeArea NSA_iPhoneXsMax{
        {0, 0.0379464f, 1, 0.9129464f}, {0.0491071f, 0.0507246f, 0.9017857f, 0.9492754f}};
    static constexpr SimulatedSafeArea NSA_Pixel3XL_LSL{{0, 0, 1, 0.9422297f},
                                                        {0, 0, 0.9422297f, 1}};
    static constexpr SimulatedSafeArea NSA_Pixel3XL_LSR{{0, 0, 1, 0.9422297f},
                                                        {0.0577703f, 0, 0.9422297f, 1}};

    // The safe area in pixels, origin at the bottom left: the simulated phone's when one is
    // set, else the device's (the whole screen without a device service).
    eng::ScreenRect GetSafeArea() const;
    // Read at the start of each drawing pass.
    eng::ScreenRect SafeAreaRect;
    // Records the safe area when it, the screen size or the orientation changed (each frame
    // and before each drawing pass). A new screen size resizes the frames to the banners'
    // new size in pixels and places them anew, so they follow a window resize at once.
    void Refresh();
    void ApplySafeArea(const eng::ScreenRect& r);

    bool ConformX = true, ConformY = true;  // set off when the painter is created
    bool Logging = false;
    eng::ScreenRect LastSafeArea;
    eng::Vec2 LastScreenSize{0, 0};
    // Empty while auto-rotation stands (nothing recorded yet).
    std::optional<eng::adnet::ScreenOrientation> LastOrientation;

    void Awake() override;

    static void Reflect(eng::TypeBuilder<BannerBgManager>& t);

private:
    eng::Vec2 Screen() const;
    float Dpi() const;
    bool SmartBanner() const;
    // The frames of banners whose points take a new number of pixels on a resized screen.
    void FollowScreen(eng::Vec2 before, eng::Vec2 after);
    // Where each painted frame is drawn now (the label positions aside).
    struct FrameRect {
        const BannerFrame* frame;
        eng::Rect rect;
        eng::Vec2 label;
    };
    std::vector<FrameRect> FrameRects() const;
    // A boxed frame grown by its margin (30 x 20 pixels).
    void PaintBoxed(float& width, float& height, std::unique_ptr<BannerFrame>& texture,
                    eng::Color fill, eng::Color border) const;
    // A painted frame over `r` and its label at `label` (left, top).
    void DrawFrame(eng::GuiPainter& painter, const BannerFrame& frame, const eng::Rect& r,
                   eng::Vec2 label) const;
};

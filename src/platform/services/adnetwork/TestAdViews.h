#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/services/adnetwork/AdFormat.h"
#include "platform/services/adnetwork/AdTypes.h"

namespace eng {
class GameObject;
class Label;
class World;
}  // namespace eng

namespace eng::adnet {

// Builds the simulated network's test ads out of interface widgets of the world, so they draw
// with the rest of the interface, take taps and can be found by name; each is a root of its
// own canvas that survives scene loads. Main thread only.
class TestAdViews {
public:
    static constexpr const char* kFullScreenName = "TestAd";
    static constexpr const char* kCloseName = "TestAdClose";
    static constexpr const char* kTimerName = "TestAdTimer";
    // "TestBanner", "TestAdaptiveBanner" or "TestNativeBanner".
    static const char* BannerName(AdFormat format);

    explicit TestAdViews(World& world) : world_(world) {}

    // "TestAd" over everything: a caption, the close button "TestAdClose" that runs onClose
    // and, when asked, the count-down label "TestAdTimer".
    GameObject* CreateFullScreen(const std::string& caption, bool withTimer,
                                 std::function<void()> onClose);
    static void SetTimerText(GameObject* fullScreen, const std::string& text);
    // A banner of the format's name at its position, sizePx pixels large; a tap runs onTap.
    GameObject* CreateBanner(AdFormat format, AdPosition position, Vec2 sizePx,
                             const std::string& caption, std::function<void()> onTap);
    // Takes one test ad off the screen for good.
    void Remove(GameObject* view);
    // Takes every test ad built here off the screen.
    void RemoveAll();

    // The simulated phone is 400 points on its short side: pixels per point on a screen of
    // this size.
    static float PixelsPerPoint(Vec2 screenPixels);

private:
    GameObject* CreateRoot(const std::string& name, int sortOrder);

    World& world_;
    std::vector<Ref<GameObject>> roots_;
};

}  // namespace eng::adnet

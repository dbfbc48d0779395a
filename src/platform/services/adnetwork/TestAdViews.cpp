/*
 * Builds test ads from canvases, panels, labels and buttons, and takes them down again.
 * Full-screen ads and banners both start in CreateRoot, which makes a canvas object that outlives
 * scene loads and records a reference to it, so that RemoveAll can destroy whatever is still
 * alive. Callers keep the returned root and hand it back to SetTimerText or Remove; taps reach
 * them through the callbacks given at creation.
 */
#include "platform/services/adnetwork/TestAdViews.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

namespace eng::adnet {
namespace {
// Above every canvas of the game's scenes and its immediate-mode pass, as a phone's own views.
constexpr int kBannerSortOrder = GuiPass::kNativeViewSortOrder;
constexpr int kFullScreenSortOrder = 1000;
constexpr float kShortSidePoints = 400.0f;
constexpr const char* kCloseCaption = "Close";

// Gives a point in fractions of the screen, with y growing downwards. CreateBanner uses it as both
// anchors and the pivot, so BottomRight {1, 1} puts the banner's own bottom right corner into the
// screen's.
Vec2 AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 0.0f};
        case AdPosition::Bottom:
            return {0.5f, 1.0f};
        case AdPosition::TopLeft:
            return {0.0f, 0.0f};
        case AdPosition::TopRight:
            return {1.0f, 0.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 1.0f};
        case AdPosition::BottomRight:
            return {1.0f, 1.0f};
        case AdPosition::Center:
            break;
    }
    return {0.5f, 0.5f};
}
}  // namespace

const char* TestAdViews::BannerName(AdFormat format) {
    switch (format) {
        case AdFormat::Adaptive:
            return "TestAdaptiveBanner";
        case AdFormat::Native:
            return "TestNativeBanner";
        default:
            return "TestBanner";
    }
}

// 1080 x 1920 and 1920 x 1080 both give 1080 / 400 = 2.7. A short side under 400 pixels still
// gives 1.
float TestAdViews::PixelsPerPoint(Vec2 screenPixels) {
    // Held either way up: a tall window is the phone upright.
    return std::max(1.0f, std::min(screenPixels.x, screenPixels.y) / kShortSidePoints);
}

GameObject* TestAdViews::CreateRoot(const std::string& name, int sortOrder) {
    // Drops references whose object is already gone, so the list doesn't grow with each ad that is
    // shown and closed.
    std::erase_if(roots_, [](const Ref<GameObject>& r) { return !r; });
    GameObject* root = world_.CreateObject(name);
    world_.DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortOrder = sortOrder;
    roots_.emplace_back(root);
    return root;
}

GameObject* TestAdViews::CreateFullScreen(const std::string& caption, bool withTimer,
                                          std::function<void()> onClose) {
    GameObject* root = CreateRoot(kFullScreenName, kFullScreenSortOrder);
    auto* backdrop = root->AddComponent<Panel>();
    backdrop->anchorMin = {0.0f, 0.0f};
    backdrop->anchorMax = {1.0f, 1.0f};
    // With the anchors in opposite corners, a size of zero leaves the panel covering the whole
    // screen.
    backdrop->size = {0.0f, 0.0f};
    backdrop->color = {18, 22, 30, 255};

    // A card across the middle with the caption ("Test Ad" and the format's name), kept
    // inside narrow windows too.
    auto* card = world_.CreateObject("TestAdCard", root)->AddComponent<Panel>();
    card->anchorMin = {0.04f, 0.26f};
    card->anchorMax = {0.96f, 0.74f};
    card->size = {0.0f, 0.0f};
    card->color = {38, 46, 64, 255};
    card->raycastTarget = false;
    auto* stripe = world_.CreateObject("TestAdStripe", root)->AddComponent<Panel>();
    stripe->anchorMin = {0.04f, 0.26f};
    stripe->anchorMax = {0.96f, 0.26f};
    stripe->pivot = {0.5f, 0.0f};
    stripe->size = {0.0f, 14.0f};
    stripe->color = {236, 196, 64, 255};
    stripe->raycastTarget = false;

    auto* title = world_.CreateObject("TestAdCaption", root)->AddComponent<Label>();
    title->anchorMin = {0.08f, 0.5f};
    title->anchorMax = {0.92f, 0.5f};
    title->size = {0.0f, 400.0f};
    title->fontSize = 80;
    title->text = caption;

    GameObject* closeObject = world_.CreateObject(kCloseName, root);
    auto* close = closeObject->AddComponent<Button>();
    // Anchors and pivot share the top right corner, so the offset below is an inset of 32 units
    // from both edges.
    close->anchorMin = close->anchorMax = close->pivot = {1.0f, 0.0f};
    close->pos = {-32.0f, 32.0f};
    close->size = {240.0f, 110.0f};
    close->text = std::string(kCloseCaption);
    close->fontSize = 48;
    close->color = {200, 60, 60, 255};
    close->onClick.Add(std::move(onClose));

    if (withTimer) {
        auto* timer = world_.CreateObject(kTimerName, root)->AddComponent<Label>();
        timer->anchorMin = timer->anchorMax = timer->pivot = {0.0f, 0.0f};
        timer->pos = {32.0f, 32.0f};
        timer->size = {700.0f, 100.0f};
        timer->fontSize = 48;
        timer->align = Label::Align::Left;
    }
    return root;
}

// Finds the label by its name under the root. A null root, or an ad built without a timer, is
// quietly left alone.
void TestAdViews::SetTimerText(GameObject* fullScreen, const std::string& text) {
    if (!fullScreen)
        return;
    if (GameObject* timer = fullScreen->FindChild(kTimerName)) {
        if (auto* label = timer->GetComponent<Label>())
            label->SetText(text);
    }
}

GameObject* TestAdViews::CreateBanner(AdFormat format, AdPosition position, Vec2 sizePx,
                                      const std::string& caption, std::function<void()> onTap) {
    GameObject* root = CreateRoot(BannerName(format), kBannerSortOrder);
    // Scaled by the screen's short side, as the points of the phone are: the banner keeps its
    // size in points when the window is resized.
    auto* canvas = root->GetComponent<Canvas>();
    canvas->minimumWidth = canvas->referenceResolution.y;
    // Read after minimumWidth is set, since that changes the scale. Dividing by it turns pixels
    // into canvas units: 640 pixels at scale 2 are 320 units.
    const float scale = canvas->Scale();
    auto* body = root->AddComponent<Button>();
    body->anchorMin = body->anchorMax = body->pivot = AnchorOf(position);
    body->size = {sizePx.x / scale, sizePx.y / scale};
    // Only the horizontal anchors change, so a top or bottom banner stays at its edge.
    if (sizePx.x >= world_.screenSize().x) {
        // A full-width banner spans the screen at any width.
        body->anchorMin.x = 0.0f;
        body->anchorMax.x = 1.0f;
        body->size.x = 0.0f;
    }
    body->text = caption;
    // Three tenths of the height, held between 18 and 48: a body 100 units high gets 30, one of
    // 200 would get 60 and is cut to 48.
    body->fontSize = std::clamp(static_cast<int>(body->size.y * 0.3f), 18, 48);
    body->color = {236, 196, 64, 255};
    body->onClick.Add(std::move(onTap));
    return root;
}

// The entry in roots_ stays behind; the next CreateRoot erases it once its reference has gone
// empty.
void TestAdViews::Remove(GameObject* view) {
    if (view)
        world_.Destroy(view);
}

void TestAdViews::RemoveAll() {
    for (Ref<GameObject>& r : roots_) {
        if (r)
            world_.Destroy(r.get());
    }
    roots_.clear();
}

}  // namespace eng::adnet

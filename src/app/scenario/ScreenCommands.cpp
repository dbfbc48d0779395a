#include "app/scenario/ScreenCommands.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/PngFile.h"
#include "app/headless/SoftwareFrame.h"
#include "app/scenario/NameResolver.h"
#include "app/scenario/PlayerHands.h"
#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioCommandTable.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ScreenMarker.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace {

using Args = ScenarioCommandTable::Args;

// A widget at least this opaque hides what is drawn under it.
constexpr unsigned char kOpaqueAlpha = 230;
// Share of an object's rectangle that must lie inside the window.
constexpr float kInsideShare = 0.9f;
// Share of it that an opaque widget above must cover to hide it.
constexpr float kCoveredShare = 0.5f;
// Half the side of the square taken for a marker's dart or pin head.
constexpr float kMarkerReach = 12.0f;

// Starts the font library for one picture and stops it again.
class FontLibrary {
public:
    FontLibrary() : ok_(TTF_Init() == 0) {}
    ~FontLibrary() {
        if (ok_)
            TTF_Quit();
    }
    bool ok() const { return ok_; }

private:
    bool ok_;
};

void Screenshot(ScenarioContext& run, const std::string& file) {
    const eng::Vec2 size = run.screenSize();
    FontLibrary fonts;
    if (!fonts.ok())
        throw ScenarioAbort::CannotRun(std::string("cannot start the font library: ") +
                                       TTF_GetError());
    std::string error;
    std::unique_ptr<SoftwareFrame> frame =
        SoftwareFrame::Make(static_cast<int>(size.x), static_cast<int>(size.y), &error);
    if (!frame)
        throw ScenarioAbort::CannotRun(error);
    frame->Draw(run.world());
    if (!PngFile::Write(file, frame->Capture(), &error))
        throw ScenarioAbort::CannotRun(error);
}

float Area(const eng::Rect& r) {
    return std::max(0.0f, r.w) * std::max(0.0f, r.h);
}

float OverlapArea(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

std::string Describe(const eng::Rect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return n(r.x) + "," + n(r.y) + " " + n(r.w) + "x" + n(r.h);
}

// Where the object shows on the screen, in pixels; nothing when it draws nothing at all.
std::optional<eng::Rect> ScreenRectOf(const eng::World& world, const eng::GameObject& o) {
    if (const auto* widget = o.GetComponent<eng::Widget>())
        return widget->ScreenRect();
    if (const auto* marker = o.GetComponent<eng::ScreenMarker>()) {
        if (!marker->enabled())
            throw ScenarioAbort::Failed("its marker is off");
        const eng::Vec2 p = marker->screenPosition;
        return eng::Rect{p.x - kMarkerReach, p.y - kMarkerReach, 2 * kMarkerReach,
                         2 * kMarkerReach};
    }
    if (const auto* shape = o.GetComponent<eng::ShapeRenderer>()) {
        if (!shape->enabled())
            throw ScenarioAbort::Failed("its shape is not drawn");
        const eng::Camera* camera = eng::Camera::Showing(world);
        if (!camera)
            throw ScenarioAbort::Failed("no camera shows the town");
        const eng::Vec2 screen = world.screenSize();
        const float zoom = camera->Zoom(screen);
        const eng::Vec2 c = camera->WorldToScreen(o.position(), screen);
        const eng::Vec2 half = shape->size * (0.5f * zoom);
        return eng::Rect{c.x - half.x, c.y - half.y, 2 * half.x, 2 * half.y};
    }
    return std::nullopt;
}

bool Opaque(const eng::Widget& w) {
    if (const auto* panel = dynamic_cast<const eng::Panel*>(&w))
        return panel->color.a >= kOpaqueAlpha;
    if (const auto* image = dynamic_cast<const eng::Image*>(&w))
        return image->color.a >= kOpaqueAlpha && image->fillAmount >= 1.0f;
    if (const auto* button = dynamic_cast<const eng::Button*>(&w))
        return button->color.a >= kOpaqueAlpha;
    return false;
}

bool Within(const eng::GameObject& inner, const eng::GameObject& outer) {
    for (const eng::GameObject* o = &inner; o; o = o->parent()) {
        if (o == &outer)
            return true;
    }
    return false;
}

bool Hides(const eng::Rect& cover, const eng::Rect& rect) {
    const eng::Vec2 centre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    return cover.Contains(centre) || OverlapArea(cover, rect) >= Area(rect) * kCoveredShare;
}

// Whether the immediate-mode pass (the banners' "AD" frames) draws above `o`: it lies over the
// town and every canvas below the device's own views.
bool UnderGuiPass(const eng::GameObject& o) {
    if (!o.GetComponent<eng::Widget>())
        return true;
    const eng::Canvas* canvas = nullptr;
    for (const eng::GameObject* p = &o; p; p = p->parent()) {
        if (const auto* c = p->GetComponent<eng::Canvas>())
            canvas = c;  // the outermost canvas sets the order
    }
    return !canvas || canvas->sortOrder < eng::GuiPass::kNativeViewSortOrder;
}

// The name of what hides most of `rect` above `o`: an opaque widget drawn later (anything in
// the town is under the whole interface, the ad network's views included) or a banner frame
// of the immediate-mode pass; empty when nothing does.
std::string CoveredBy(const eng::World& world, const eng::GameObject& o, const eng::Rect& rect) {
    const bool isWidget = o.GetComponent<eng::Widget>() != nullptr;
    bool above = !isWidget;
    for (const eng::Widget* w : eng::UiSystem::DrawOrder(world)) {
        if (&w->gameObject() == &o) {
            above = true;
            continue;
        }
        if (!above || Within(w->gameObject(), o) || !Opaque(*w))
            continue;
        if (Hides(w->ScreenRect(), rect))
            return ScenarioValues::Quote(w->gameObject().name());
    }
    if (UnderGuiPass(o)) {
        for (const eng::Rect& frame : eng::GuiPass::OpaqueRects(world)) {
            if (Hides(frame, rect))
                return "a banner frame at " + Describe(frame);
        }
    }
    return {};
}

void ExpectOnScreen(ScenarioContext& run, const std::string& name) {
    const eng::World& world = run.world();
    const eng::GameObject& o = run.names().Object(name);
    PlayerHands::RequireShown(o);
    const std::optional<eng::Rect> rect = ScreenRectOf(world, o);
    if (!rect)
        throw ScenarioAbort::CannotRun(ScenarioValues::Quote(name) +
                                       " is not a widget, shape or marker");
    const eng::Vec2 screen = world.screenSize();
    const eng::Rect window{0, 0, screen.x, screen.y};
    if (Area(*rect) <= 0.0f || OverlapArea(*rect, window) < Area(*rect) * kInsideShare)
        throw ScenarioAbort::Failed("outside the window (at " + Describe(*rect) + " in " +
                                    Describe(window) + ")");
    if (const std::string cover = CoveredBy(world, o, *rect); !cover.empty())
        throw ScenarioAbort::Failed("covered by " + cover);
}

}  // namespace

void ScreenCommands::Add(ScenarioCommandTable& t, ScenarioContext& run) {
    t.Add("screenshot", {"FILE"}, [&run](const Args& a) { Screenshot(run, a[0]); });
    t.Add("expect-on-screen", {"NAME"}, [&run](const Args& a) { ExpectOnScreen(run, a[0]); });
}

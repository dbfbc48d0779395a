#include "app/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/render/KeyHash.h"
#include "app/render/LabelPlacer.h"
#include "game/BusStopHandler.h"
#include "game/Car.h"
#include "game/PlayerZoneTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ResourceLibrary.h"
#include "platform/scene/ScreenMarker.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/services/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace {

eng::Color Darker(eng::Color c, float f) {
    return {static_cast<unsigned char>(c.r * f), static_cast<unsigned char>(c.g * f),
            static_cast<unsigned char>(c.b * f), c.a};
}

// The shape's outline in the world: a box's corners or points round a disc.
std::vector<eng::Vec2> WorldOutline(const eng::ShapeRenderer& shape, float pixelRadius) {
    const eng::GameObject& o = shape.gameObject();
    const eng::Vec2 centre = o.position();
    const float rotation = o.rotation();
    const eng::Vec2 half = shape.size * 0.5f;
    std::vector<eng::Vec2> local;
    if (shape.shape == eng::ShapeRenderer::Shape::Box)
        local = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    else
        local = Painter::EllipsePoints({0, 0}, half, pixelRadius);
    for (eng::Vec2& p : local)
        p = centre + eng::Rotate(p, rotation);
    return local;
}

// What a caption names, which decides which of two labels in each other's way gives room.
WorldLabels::Kind LabelKindOf(const eng::ShapeRenderer& shape) {
    const eng::GameObject& o = shape.gameObject();
    const eng::GameObject* parent = o.parent();
    if (o.GetComponent<Car>())
        return WorldLabels::Kind::Car;
    if (parent && parent->GetComponent<Car>())
        return WorldLabels::Kind::Seller;
    if (o.GetComponent<PlayerZoneTrigger>() || (parent && parent->GetComponent<BusStopHandler>()))
        return WorldLabels::Kind::Zone;
    return shape.order < 0 ? WorldLabels::Kind::Building : WorldLabels::Kind::Person;
}

}  // namespace

std::uint64_t Renderer::DrawingKey(const eng::ShapeRenderer& shape) {
    const eng::GameObject& o = shape.gameObject();
    KeyHash key;
    key.Add(&shape).Add(o.position()).Add(o.rotation()).Add(shape.size).Add(shape.color);
    key.Add(shape.shape).Add(shape.order);
    const auto* sprite = o.GetComponent<eng::SpriteRenderer>();
    if (sprite && sprite->enabled()) {
        key.Add(sprite).Add(sprite->image).Add(sprite->overlay).Add(sprite->size);
        key.Add(sprite->tile).Add(sprite->tint).Add(sprite->tintFromShape);
    }
    return key.value();
}

std::uint64_t Renderer::CameraKey(const eng::Camera& camera, eng::Vec2 screen) {
    KeyHash key;
    key.Add(&camera).Add(screen).Add(camera.background);
    key.Add(camera.WorldToScreen({0, 0}, screen)).Add(camera.WorldToScreen({1, 0}, screen));
    key.Add(camera.WorldToScreen({0, 1}, screen));
    return key.value();
}

std::vector<eng::Rect> Renderer::TextRects(const eng::World& world, bool onTownOnly) {
    // The interface's lines of text: world labels keep clear of them all (their whole
    // boxes), and the edge markers of those straight over the town (the enter prompt), taken
    // as wide as the line of a centred text.
    std::vector<eng::Rect> rects;
    for (const eng::Widget* w : eng::UiSystem::DrawOrder(world)) {
        const auto* label = dynamic_cast<const eng::Label*>(w);
        if (!label || label->text.empty())
            continue;
        const eng::GameObject* parent = label->gameObject().parent();
        const bool onTown = !parent || !parent->GetComponentInParent<eng::Panel>();
        if (onTownOnly && !onTown)
            continue;
        eng::Rect r = w->ScreenRect();
        if (onTownOnly && label->align == eng::Label::Align::Center &&
            label->text.find('\n') == std::string::npos) {
            const int px = std::max(1, static_cast<int>(std::lround(label->fontSize * w->Scale())));
            const float textWidth = static_cast<float>(text_.Measure(label->text, px)) + 8.0f;
            if (textWidth < r.w)
                r = {r.x + (r.w - textWidth) * 0.5f, r.y, textWidth, r.h};
        }
        rects.push_back(r);
    }
    return rects;
}

Renderer::Renderer(SDL_Renderer* renderer, FontCache& fonts)
    : painter_(renderer),
      cache_(renderer, fonts),
      text_(painter_, cache_),
      widgets_(painter_, text_),
      gui_(painter_, text_),
      pictures_(painter_),
      labels_(painter_, text_),
      textures_(renderer, eng::ResourceLibrary::DataDir() + "/art"),
      sprites_(painter_, textures_),
      layer_(painter_) {}

void Renderer::Draw(const eng::World& world, const PointerAndCaret& view) {
    const eng::Vec2 screen = painter_.OutputSize();
    const std::vector<eng::Widget*> order = eng::UiSystem::DrawOrder(world);
    // What a kept canvas drawn over everything covers is not drawn under it.
    const std::optional<eng::Rect> visible = KeptCanvas::UncoveredPart(order, screen);
    painter_.ShowOnly(visible ? &*visible : nullptr);
    // Nor is what the banners' frames are drawn over. Should one not be drawn after all (the
    // pass moved or dropped it), the frame is drawn again in full.
    covers_.clear();
    for (const eng::Rect& r : eng::GuiPass::OpaqueRects(world))
        covers_.push_back(ScreenGuiPainter::PictureArea(r));
    painter_.ExpectCovers(covers_);
    DrawLayers(world, order, view, screen);
    if (painter_.CoversLeft()) {
        painter_.DropCovers();
        painter_.ShowOnly(visible ? &*visible : nullptr);
        DrawLayers(world, order, view, screen);
    }
    painter_.ShowOnly(nullptr);
    DrawSaveWarning(world, screen);
    gui_.EndFrame();
    text_.EndFrame();
    textures_.EndFrame();
    pictures_.EndFrame();
    painter_.EndFrame();
}

void Renderer::DrawLayers(const eng::World& world, const std::vector<eng::Widget*>& order,
                          const PointerAndCaret& view, eng::Vec2 screen) {
    labels_.Begin(screen);
    darts_.clear();
    DrawTown(world, screen);
    DrawMarkers(world, screen);
    labels_.Draw();
    DrawInterface(world, order, view);
}

eng::Rect Renderer::NotePlate(const eng::World& world, eng::Vec2 screen, eng::Vec2 size) {
    std::vector<eng::Rect> keepClear = BannerRects(world);
    for (const eng::Widget* w : eng::UiSystem::DrawOrder(world)) {
        if (dynamic_cast<const eng::Button*>(w) || dynamic_cast<const eng::Toggle*>(w) ||
            dynamic_cast<const eng::InputField*>(w))
            keepClear.push_back(w->ScreenRect());
    }
    auto at = [&](float centreY) {
        return eng::Rect{(screen.x - size.x) * 0.5f, centreY - size.y * 0.5f, size.x, size.y};
    };
    auto clear = [&](const eng::Rect& plate) {
        if (plate.y < 0 || plate.y + plate.h > screen.y)
            return false;
        return std::none_of(keepClear.begin(), keepClear.end(), [&](const eng::Rect& r) {
            return LabelPlacer::Overlap(plate, r, 4.0f);
        });
    };
    const eng::Rect usual = at(screen.y * 0.82f);
    if (clear(usual))
        return usual;
    for (float y = size.y * 0.5f + 8.0f; y + size.y * 0.5f < screen.y; y += size.y * 0.5f) {
        if (clear(at(y)))
            return at(y);
    }
    return usual;
}

void Renderer::DrawNote(const eng::World& world, const std::string& text) {
    const eng::Vec2 screen = painter_.OutputSize();
    TextPainter::Style style;
    style.pixelSize = WorldLabels::PixelSize(screen) + 2;
    style.wrap = false;
    style.markup = false;
    const float w = static_cast<float>(text_.Measure(text, style.pixelSize)) + 32.0f;
    const float h = static_cast<float>(text_.LineHeight(style.pixelSize)) + 16.0f;
    const eng::Rect plate = NotePlate(world, screen, {w, h});
    painter_.FillRoundedRect(plate, h * 0.3f, kShade);
    text_.Draw(text, plate, style);
}

void Renderer::DrawSaveWarning(const eng::World& world, eng::Vec2 screen) {
    const eng::PreferenceStore* prefs = world.services().prefs;
    if (!prefs || prefs->SaveFailure().empty())
        return;
    float top = 0.0f;
    if (const eng::DeviceInfo* device = world.services().device)
        top = device->SafeArea(screen).y;
    TextPainter::Style style;
    style.pixelSize = WorldLabels::PixelSize(screen);
    style.wrap = false;
    style.markup = false;
    const std::string text = std::string(kSaveWarning) + "; the game keeps trying";
    const float w = static_cast<float>(text_.Measure(text, style.pixelSize)) + 24.0f;
    const float h = static_cast<float>(text_.LineHeight(style.pixelSize)) + 8.0f;
    const eng::Rect plate{(screen.x - w) * 0.5f, top + 4.0f, w, h};
    painter_.FillRoundedRect(plate, h * 0.25f, kSaveWarningPlate);
    text_.Draw(text, plate, style);
}

void Renderer::DrawTown(const eng::World& world, eng::Vec2 screen) {
    const eng::Camera* camera = eng::Camera::Showing(world);
    if (!camera) {
        painter_.Clear(kNoCamera);
        return;
    }
    std::vector<const eng::ShapeRenderer*> shapes;
    for (const eng::ShapeRenderer* s : world.FindObjectsOfType<eng::ShapeRenderer>()) {
        if (s->enabled())
            shapes.push_back(s);
    }
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const auto* a, const auto* b) { return a->order < b->order; });

    // The leading shapes that stood still are copied from the town's layer when it has them.
    shapeKeys_.clear();
    for (const eng::ShapeRenderer* s : shapes)
        shapeKeys_.push_back(DrawingKey(*s));
    const TownLayer::Plan plan =
        layer_.Begin(CameraKey(*camera, screen), shapeKeys_, static_cast<int>(screen.x),
                     static_cast<int>(screen.y));
    int skipped = plan.kept;
    int recording = plan.toRecord > 0 && layer_.Record() ? plan.toRecord : 0;
    if (skipped > 0)
        layer_.Copy();
    else
        painter_.Clear(camera->background);

    const float zoom = camera->Zoom(screen);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const eng::ShapeRenderer* s = shapes[i];
        if (recording > 0 && static_cast<int>(i) == recording) {
            layer_.Finish();
            recording = 0;
        }
        const bool kept = static_cast<int>(i) < skipped;
        const float pixelRadius = 0.5f * std::max(s->size.x, s->size.y) * zoom;
        const eng::Vec2 centre = camera->WorldToScreen(s->gameObject().position(), screen);
        const eng::SpriteRenderer* sprite = s->gameObject().GetComponent<eng::SpriteRenderer>();
        if (sprite && !sprite->enabled())
            sprite = nullptr;
        const eng::Vec2 extent = sprite ? SpritePainter::Extent(*sprite, *s) : s->size;
        // Off screen: nothing to draw.
        const float reach = 0.75f * std::max(extent.x, extent.y) * zoom + 2.0f;
        if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > screen.x ||
            centre.y - reach > screen.y)
            continue;
        if (kept && s->caption.empty())
            continue;
        const bool drawnAsPicture = !kept && sprite && sprites_.Draw(*sprite, *s, *camera, screen);
        if (drawnAsPicture && s->caption.empty())
            continue;
        std::vector<eng::Vec2> outline = WorldOutline(*s, pixelRadius);
        for (eng::Vec2& p : outline)
            p = camera->WorldToScreen(p, screen);
        if (!drawnAsPicture && !kept) {
            painter_.FillConvex(outline, s->color);
            if (pixelRadius > 6.0f)
                painter_.OutlinePolygon(outline, Darker(s->color, 0.6f));
        }
        if (!s->caption.empty())
            labels_.AddCaption(s->caption, LabelKindOf(*s), Painter::Bounds(outline), s->color);
    }
    if (recording > 0)
        layer_.Finish();
}

void Renderer::DrawMarkers(const eng::World& world, eng::Vec2 screen) {
    std::vector<eng::Rect> covered = HudRects(world, screen);
    for (const eng::Rect& r : BannerRects(world))
        covered.push_back(r);
    for (const eng::Rect& r : covered)
        labels_.Block(r);
    for (const eng::Rect& r : TextRects(world, false))
        labels_.Block(r);
    // A label half under a panel would be cut: it finds room elsewhere, or hides.
    for (const eng::Widget* w : eng::UiSystem::DrawOrder(world)) {
        if (const auto* panel = dynamic_cast<const eng::Panel*>(w); panel && panel->color.a >= 200)
            labels_.Block(w->ScreenRect());
    }
    for (const eng::Rect& r : TextRects(world, true))
        covered.push_back(r);
    for (const eng::ScreenMarker* m : world.FindObjectsOfType<eng::ScreenMarker>()) {
        if (!m->enabled())
            continue;
        if (!m->onEdge)
            DrawPin(*m);
        else if (!TargetOnScreen(world, *m, screen))  // in sight: its own caption says it
            DrawEdgeMarker(*m, screen, covered);
    }
}

std::vector<eng::Rect> Renderer::HudRects(const eng::World& world, eng::Vec2 screen) {
    // The small widgets that sit over the town all the time (wallet, store and pause
    // buttons, the car button): an edge marker under one of them could not be seen. Large
    // panels are left out: while one is shown the player is not looking for cars.
    std::vector<eng::Rect> rects;
    const float screenArea = screen.x * screen.y;
    for (const eng::Widget* w : eng::UiSystem::DrawOrder(world)) {
        if (!w->raycastTarget)
            continue;
        const eng::Rect r = w->ScreenRect();
        if (r.w * r.h < screenArea * 0.2f)
            rects.push_back(r);
    }
    return rects;
}

std::vector<eng::Rect> Renderer::BannerRects(const eng::World& world) {
    std::vector<eng::Rect> rects = eng::GuiPass::OpaqueRects(world);
    for (const eng::Widget* w : eng::UiSystem::DrawOrder(world)) {
        // The top-level widgets of the device's own canvases: the banners' views.
        const eng::GameObject& o = w->gameObject();
        const auto* canvas = o.GetComponent<eng::Canvas>();
        if (!o.parent() && canvas && canvas->sortOrder >= eng::GuiPass::kNativeViewSortOrder)
            rects.push_back(w->ScreenRect());
    }
    return rects;
}

bool Renderer::TargetOnScreen(const eng::World& world, const eng::ScreenMarker& m,
                              eng::Vec2 screen) {
    const eng::ShapeRenderer* shape = nullptr;
    const eng::GameObject* o = &m.gameObject();
    for (int up = 0; o && up < 2 && !shape; ++up, o = o->parent())
        shape = o->GetComponent<eng::ShapeRenderer>();
    if (!shape || !shape->enabled())
        return false;
    const eng::Camera* camera = eng::Camera::Showing(world);
    if (!camera)
        return false;
    const float zoom = camera->Zoom(screen);
    const float pixelRadius = 0.5f * std::max(shape->size.x, shape->size.y) * zoom;
    std::vector<eng::Vec2> outline = WorldOutline(*shape, pixelRadius);
    for (eng::Vec2& p : outline)
        p = camera->WorldToScreen(p, screen);
    const eng::Rect b = Painter::Bounds(outline);
    // A good part of it in the window, not a sliver at the border.
    const float w = std::min(b.x + b.w, screen.x) - std::max(b.x, 0.0f);
    const float h = std::min(b.y + b.h, screen.y) - std::max(b.y, 0.0f);
    return w > 0 && h > 0 && w * h >= 0.25f * b.w * b.h;
}

void Renderer::DrawPin(const eng::ScreenMarker& m) {
    // A pin whose point is on the car and whose head stands clear above it, ringed in white
    // so it shows on the car's own colour, on grass and on the road alike.
    constexpr float kRadius = 10.0f;
    constexpr float kHeight = 36.0f;
    const eng::Vec2 p = m.screenPosition;
    const eng::Vec2 head{p.x, p.y - kHeight};
    const std::vector<eng::Vec2> stem{
        {p.x, p.y}, {head.x - kRadius * 0.6f, head.y}, {head.x + kRadius * 0.6f, head.y}};
    painter_.FillConvex(stem, kRim);
    painter_.OutlinePolygon(stem, kShade);
    painter_.FillCircle(head, kRadius + 3.5f, kShade);
    painter_.FillCircle(head, kRadius + 2.5f, kRim);
    painter_.FillCircle(head, kRadius, m.color);
    painter_.FillCircle(head, kRadius * 0.35f, kShade);
    const float r = kRadius + 3.5f;
    labels_.Block({head.x - r, head.y - r, 2 * r, 2 * r});
}

void Renderer::DrawEdgeMarker(const eng::ScreenMarker& m, eng::Vec2 screen,
                              const std::vector<eng::Rect>& covered) {
    // Counted anticlockwise from the right as seen on the screen (y grows downwards).
    const float a = m.edgeAngle * 3.14159265358979f / 180.0f;
    const eng::Vec2 dir{std::cos(a), -std::sin(a)};
    const eng::Vec2 side{-dir.y, dir.x};
    // Out from under the widgets of the screen, towards the middle.
    eng::Vec2 p = m.screenPosition;
    const eng::Vec2 centre = screen * 0.5f;
    for (int step = 0; step < 200 && Covered(p, covered); ++step) {
        const eng::Vec2 in = centre - p;
        const float length = in.Length();
        if (length < 4.0f)
            break;
        p = p + in * (4.0f / length);
    }
    // A dart: two triangles meeting at a notch, so the way it points is plain.
    const eng::Vec2 tip = p + dir * 14.0f;
    const eng::Vec2 notch = p - dir * 3.0f;
    const eng::Vec2 left = p - dir * 9.0f + side * 10.0f;
    const eng::Vec2 right = p - dir * 9.0f - side * 10.0f;
    painter_.FillConvex({tip, left, notch}, m.color);
    painter_.FillConvex({tip, notch, right}, m.color);
    painter_.OutlinePolygon({tip, left, notch, right}, kShade);
    labels_.Block({p.x - 14.0f, p.y - 14.0f, 28.0f, 28.0f});
    // What it points at and how far it is, on the inner side of the dart.
    std::string text = std::to_string(static_cast<int>(std::lround(m.distance))) + " m";
    if (const std::string name = CaptionOf(m); !name.empty())
        text = name + " " + text;
    const float w = static_cast<float>(text_.Measure(text, WorldLabels::PixelSize(screen), true));
    const float h = static_cast<float>(text_.LineHeight(WorldLabels::PixelSize(screen), true));
    // Straight in from the dart across the edge it points over; room is sought along that
    // edge, never away from the dart.
    const bool topOrBottom = std::fabs(dir.y) > std::fabs(dir.x);
    const eng::Vec2 along = topOrBottom ? eng::Vec2{1.0f, 0.0f} : eng::Vec2{0.0f, 1.0f};
    const float in = 18.0f;
    const eng::Vec2 at = topOrBottom
                             ? p - eng::Vec2{0.0f, (dir.y > 0 ? 1.0f : -1.0f) * (in + h * 0.5f)}
                             : p - eng::Vec2{(dir.x > 0 ? 1.0f : -1.0f) * (in + w * 0.5f), 0.0f};
    labels_.AddEdge(text, at, along, m.distance, p);
    darts_.push_back({p, text});
}

std::string Renderer::CaptionOf(const eng::ScreenMarker& m) {
    // The caption of the marked thing: a shape on the marker's own object or on its parent
    // (a car's marker is a child of the car).
    const eng::GameObject* o = &m.gameObject();
    for (int up = 0; o && up < 2; ++up, o = o->parent()) {
        if (const auto* shape = o->GetComponent<eng::ShapeRenderer>();
            shape && !shape->caption.empty())
            return shape->caption;
    }
    return {};
}

bool Renderer::Covered(eng::Vec2 p, const std::vector<eng::Rect>& rects) {
    constexpr float kReach = 16.0f;
    for (const eng::Rect& r : rects) {
        if (p.x > r.x - kReach && p.x < r.x + r.w + kReach && p.y > r.y - kReach &&
            p.y < r.y + r.h + kReach)
            return true;
    }
    return false;
}

void Renderer::DrawInterface(const eng::World& world, const std::vector<eng::Widget*>& order,
                             const PointerAndCaret& view) {
    // Widgets come canvas by canvas in sort order: the pass goes in before the first widget
    // of a device view's canvas (or after all widgets).
    bool guiDrawn = false;
    bool layerUsed = false;
    for (size_t i = 0; i < order.size(); ++i) {
        const eng::Widget* w = order[i];
        if (!guiDrawn) {
            const auto* canvas = w->gameObject().GetComponentInParent<eng::Canvas>();
            if (canvas && canvas->sortOrder >= eng::GuiPass::kNativeViewSortOrder) {
                eng::GuiPass::Run(world, gui_);
                guiDrawn = true;
            }
        }
        // The first kept canvas of the frame has the layer.
        if (const size_t end = KeptCanvas::End(order, i); !layerUsed && end > i) {
            kept_.Draw(world, order, i, end, view,
                       [this, &view](const eng::Widget& widget) { DrawWidget(widget, view); });
            layerUsed = true;
            i = end - 1;
            continue;
        }
        DrawWidget(*w, view);
    }
    if (!guiDrawn)
        eng::GuiPass::Run(world, gui_);
    if (!layerUsed)
        kept_.Release();
}

void Renderer::DrawWidget(const eng::Widget& w, const PointerAndCaret& view) {
    if (!pictures_.Draw(w))
        widgets_.Draw(w, view);
    if (const auto* sprite = w.gameObject().GetComponent<eng::SpriteRenderer>();
        sprite && sprite->enabled())
        sprites_.Draw(*sprite, w.ScreenRect());
}

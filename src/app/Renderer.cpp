/*
 * Paints a frame from back to front: town shapes, then navigation markers, then interface widgets,
 * so each later pass covers the earlier ones. Shapes go from local corners to world space to
 * screen points, while markers already carry a screen position. The passes share one painter and
 * one text painter, whose frame is closed once after all text is drawn.
 */
#include "app/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/packages/HudNavigationElement.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/ShapeRenderer.h"
#include "platform/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace {

eng::Color Darker(eng::Color c, float f) {
    // Scales the three colour channels and truncates them, leaving alpha as it was: 200 at 0.6
    // becomes about 120. f is expected to lie between 0 and 1, since a larger factor could exceed
    // what a byte holds.
    return {static_cast<unsigned char>(c.r * f), static_cast<unsigned char>(c.g * f),
            static_cast<unsigned char>(c.b * f), c.a};
}

// The shape's outline in the world: a box's corners or points round a disc.
std::vector<eng::Vec2> WorldOutline(const eng::ShapeRenderer& shape, float pixelRadius) {
    const eng::GameObject& o = shape.gameObject();
    const eng::Vec2 centre = o.position();
    const float rotation = o.rotation();
    // Points are laid out round the origin so that the rotation turns the shape about its own
    // centre; the shift to the world position comes after. A 4 by 2 box starts with corners at
    // (±2, ±1).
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

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, FontCache& fonts)
    : painter_(renderer),
      cache_(renderer, fonts),
      text_(painter_, cache_),
      widgets_(painter_, text_) {}

void Renderer::Draw(const eng::World& world, const UiView& view) {
    const eng::Vec2 screen = painter_.OutputSize();
    DrawTown(world, screen);
    DrawMarkers(world);
    DrawInterface(world, view);
    text_.EndFrame();
}

void Renderer::DrawTown(const eng::World& world, eng::Vec2 screen) {
    const eng::Camera* camera = nullptr;
    for (const eng::Camera* c : world.FindObjectsOfType<eng::Camera>()) {
        if (c->enabled()) {
            camera = c;
            break;
        }
    }
    if (!camera) {
        // Without an enabled camera there is no view to project through, so only the plain
        // background is painted; markers and interface still follow.
        painter_.Clear(kNoCamera);
        return;
    }
    painter_.Clear(camera->background);

    std::vector<const eng::ShapeRenderer*> shapes;
    for (const eng::ShapeRenderer* s : world.FindObjectsOfType<eng::ShapeRenderer>()) {
        if (s->enabled())
            shapes.push_back(s);
    }
    // A stable sort keeps shapes of equal order in the sequence they were found, so overlapping
    // ones do not swap places because of the sort.
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const auto* a, const auto* b) { return a->order < b->order; });

    const float zoom = camera->Zoom();
    for (const eng::ShapeRenderer* s : shapes) {
        // Half the longer side in pixels. The factor 1.5 used for reach exceeds a square's half
        // diagonal of about 1.414, so a shape is not dropped early at any rotation. A 4 by 4 box
        // at zoom 20 has radius 40, corners 56.6 away and a reach of 62.
        const float pixelRadius = 0.5f * std::max(s->size.x, s->size.y) * zoom;
        const eng::Vec2 centre = camera->WorldToScreen(s->gameObject().position(), screen);
        // Off screen: nothing to draw.
        const float reach = pixelRadius * 1.5f + 2.0f;
        if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > screen.x ||
            centre.y - reach > screen.y)
            continue;
        std::vector<eng::Vec2> outline = WorldOutline(*s, pixelRadius);
        for (eng::Vec2& p : outline)
            p = camera->WorldToScreen(p, screen);
        painter_.FillConvex(outline, s->color);
        // Shapes with a radius of 6 pixels or less get no outline.
        if (pixelRadius > 6.0f)
            painter_.OutlinePolygon(outline, Darker(s->color, 0.6f));
        if (!s->caption.empty()) {
            const float shortSide = std::min(s->size.x, s->size.y) * zoom;
            TextPainter::Style style;
            // Text takes 40 percent of the shorter side, held between 10 and 20: 30 pixels gives
            // 12, while 80 would give 32 and is cut to 20.
            style.pixelSize = std::clamp(static_cast<int>(shortSide * 0.4f), 10, 20);
            style.color = WidgetPainter::TextOn(s->color);
            style.wrap = false;
            // The text box is centred on the shape but has a fixed width, so with wrapping off a
            // caption may run past the shape's edges.
            const float w = 400.0f;
            text_.Draw(s->caption, {centre.x - w * 0.5f, centre.y - 20.0f, w, 40.0f}, style);
        }
    }
}

void Renderer::DrawMarkers(const eng::World& world) {
    constexpr float kRadius = 9.0f;
    for (const HudNavigationElement* m : world.FindObjectsOfType<HudNavigationElement>()) {
        if (!m->enabled())
            continue;
        const eng::Vec2 p = m->screenPosition;
        const eng::Color rim{30, 30, 30, 220};
        if (m->onEdge) {
            // Counted anticlockwise from the right as seen on the screen (y grows downwards).
            const float a = m->edgeAngle * 3.14159265358979f / 180.0f;
            // The sine is negated to match the downward y axis: an angle of 90 gives (0, -1),
            // which points up the screen.
            const eng::Vec2 dir{std::cos(a), -std::sin(a)};
            const eng::Vec2 side{-dir.y, dir.x};
            // A dart: two triangles meeting at a notch, so the way it points is plain.
            const eng::Vec2 tip = p + dir * 14.0f;
            const eng::Vec2 notch = p - dir * 3.0f;
            const eng::Vec2 left = p - dir * 9.0f + side * 10.0f;
            const eng::Vec2 right = p - dir * 9.0f - side * 10.0f;
            // The notch makes the whole dart concave, which one convex fill could not paint, so
            // each half is filled apart. The outline can still follow all four points.
            painter_.FillConvex({tip, left, notch}, m->color);
            painter_.FillConvex({tip, notch, right}, m->color);
            painter_.OutlinePolygon({tip, left, notch, right}, rim);
            continue;
        }
        // A pin whose point is on the spot.
        const eng::Vec2 head{p.x, p.y - 2.2f * kRadius};
        painter_.FillConvex({{p.x, p.y},
                             {head.x - kRadius * 0.75f, head.y + kRadius * 0.6f},
                             {head.x + kRadius * 0.75f, head.y + kRadius * 0.6f}},
                            m->color);
        // Painted from the outside in: a rim of radius 10.5, the coloured disc of 9 and a dot of
        // 3.6. The rim disc also hides the triangle's upper corners, which lie about 8.6 from the
        // head's centre.
        painter_.FillCircle(head, kRadius + 1.5f, rim);
        painter_.FillCircle(head, kRadius, m->color);
        painter_.FillCircle(head, kRadius * 0.4f, rim);
    }
}

void Renderer::DrawInterface(const eng::World& world, const UiView& view) {
    for (const eng::Widget* w : eng::UiSystem::DrawOrder(world))
        widgets_.Draw(*w, view);
}

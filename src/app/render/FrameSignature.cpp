#include "app/render/FrameSignature.h"

#include <typeinfo>
#include <vector>

#include "app/render/KeyHash.h"
#include "app/render/Renderer.h"
#include "app/render/WidgetPainter.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ScreenMarker.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/services/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiPainter.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VideoPlayer.h"
#include "platform/ui/Widget.h"

namespace {

void AddColor(KeyHash& key, eng::Color c) {
    key.Add(c.r).Add(c.g).Add(c.b).Add(c.a);
}

void AddRect(KeyHash& key, const eng::Rect& r) {
    key.Add(r.x).Add(r.y).Add(r.w).Add(r.h);
}

// Takes in what the immediate-mode pass would draw, in its order.
class GuiKey : public eng::GuiPainter {
public:
    GuiKey(KeyHash& key, eng::Vec2 screen) : key_(key), screen_(screen) {}

    eng::Vec2 ScreenSize() const override { return screen_; }
    void DrawPixels(std::uint64_t serial, int width, int height, const eng::Color* /*pixels*/,
                    const eng::Rect& r) override {
        // A picture's serial names its pixels (a new picture comes with a new serial).
        key_.Add('P').Add(serial).Add(width).Add(height);
        AddRect(key_, r);
    }
    void DrawText(const std::string& text, const eng::Rect& r, const TextStyle& style) override {
        key_.Add('T').Add(text).Add(style.fontSize).Add(style.bold);
        AddColor(key_, style.color);
        AddRect(key_, r);
    }

private:
    KeyHash& key_;
    eng::Vec2 screen_;
};

void AddSprite(KeyHash& key, const eng::GameObject& o) {
    const auto* sprite = o.GetComponent<eng::SpriteRenderer>();
    if (!sprite || !sprite->enabled()) {
        key.Add(false);
        return;
    }
    key.Add(true).Add(sprite->image).Add(sprite->overlay).Add(sprite->size).Add(sprite->tile);
    AddColor(key, sprite->tint);
    key.Add(sprite->tintFromShape);
}

void AddTown(KeyHash& key, const eng::World& world, eng::Vec2 screen) {
    const eng::Camera* camera = eng::Camera::Showing(world);
    if (!camera) {
        key.Add('-');
        return;
    }
    key.Add(Renderer::CameraKey(*camera, screen));
    for (const eng::ShapeRenderer* s : world.FindObjectsOfType<eng::ShapeRenderer>()) {
        if (!s->enabled())
            continue;
        // The parent decides what kind of caption a shape has (a car's, its seller's, a zone's).
        key.Add(Renderer::DrawingKey(*s)).Add(s->caption).Add(s->gameObject().parent());
    }
    for (const eng::ScreenMarker* m : world.FindObjectsOfType<eng::ScreenMarker>()) {
        if (!m->enabled())
            continue;
        key.Add(m).Add(m->screenPosition).Add(m->onEdge).Add(m->edgeAngle).Add(m->distance);
        AddColor(key, m->color);
        // An edge marker is labelled with the caption of its object's shape or its parent's,
        // shown or not.
        const eng::GameObject* o = &m->gameObject();
        for (int up = 0; o && up < 2; ++up, o = o->parent()) {
            const auto* shape = o->GetComponent<eng::ShapeRenderer>();
            key.Add(o).Add(shape ? shape->caption : std::string());
        }
    }
}

void AddWidget(KeyHash& key, const eng::Widget& w, const PointerAndCaret& view) {
    const eng::GameObject& o = w.gameObject();
    key.Add(typeid(w).hash_code()).Add(w.raycastTarget);
    // Where the widget's canvas sorts (the immediate-mode pass and the banners' views go by
    // it) and whether the widget stands on a panel (a label on none has a shadow).
    const auto* canvas = o.GetComponentInParent<eng::Canvas>();
    key.Add(canvas).Add(canvas ? canvas->sortOrder : 0).Add(o.parent());
    key.Add(o.parent() && o.parent()->GetComponentInParent<eng::Panel>());
    // What the widget itself shows, as a kept canvas keys it; then what the widget painter
    // leaves to others: a video's frame, a sprite on the widget.
    WidgetPainter::AddKey(w, view, key);
    if (const auto* video = dynamic_cast<const eng::VideoPlayer*>(&w))
        key.Add(video->Clip()).Add(video->frame());
    AddSprite(key, o);
}

}  // namespace

std::uint64_t FrameSignature::Of(const eng::World& world, eng::Vec2 screen,
                                 const PointerAndCaret& view, const std::string& note) {
    KeyHash key;
    key.Add(screen).Add(world.screenSize());
    AddTown(key, world, screen);
    key.Add('W');
    for (const eng::Widget* w : eng::UiSystem::DrawOrder(world))
        AddWidget(key, *w, view);
    key.Add('G');
    GuiKey gui(key, screen);
    eng::GuiPass::Run(world, gui);
    for (const eng::Rect& r : eng::GuiPass::OpaqueRects(world))
        AddRect(key, r);
    const eng::PreferenceStore* prefs = world.services().prefs;
    const bool saveWarning = prefs && !prefs->SaveFailure().empty();
    key.Add(saveWarning);
    if (const eng::DeviceInfo* device = world.services().device; saveWarning && device) {
        const eng::ScreenRect safe = device->SafeArea(screen);
        key.Add(safe.x).Add(safe.y).Add(safe.width).Add(safe.height);
    }
    key.Add(note);
    return key.value();
}

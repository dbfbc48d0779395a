/*
 * Draws interface widgets as filled shapes and text, in colours worked out from each widget's
 * state. The general Draw finds the widget's type and passes it to the overload for that type,
 * which paints shapes through painter_ first and then text over them through text_. AddKey gathers
 * the values those overloads depend on, so anything new that a Draw reads must be added there too,
 * or a change in it would leave the key the same. Sizes in canvas units are multiplied by the
 * widget's scale, mostly with a lower limit in pixels for thin lines.
 */
#include "app/render/WidgetPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VideoPlayer.h"

namespace {

int Pixels(int canvasUnits, float scale) {
    return std::max(1, static_cast<int>(std::lround(canvasUnits * scale)));
}

// Goes from a at t = 0 to b at t = 1; t must stay in that range for the result to fit a byte.
// Mix(100, 200, 0.25) is 125.
unsigned char Mix(unsigned char a, unsigned char b, float t) {
    return static_cast<unsigned char>(std::lround(a + (b - a) * t));
}

const eng::Color kFieldBackground{246, 246, 248, 255};
const eng::Color kFieldBorder{150, 155, 165, 255};
const eng::Color kFocusBorder{60, 130, 240, 255};
const eng::Color kFieldText{30, 30, 36, 255};
const eng::Color kPlaceholder{140, 140, 150, 255};
const eng::Color kToggleOn{60, 130, 240, 255};

}  // namespace

WidgetPainter::WidgetPainter(Painter& painter, TextPainter& text)
    : painter_(painter), text_(text) {}

eng::Color WidgetPainter::TextOn(eng::Color bg) {
    // Green weighs most and alpha is ignored. For 60, 130, 240 the sum is about 122, not above
    // 150, so the text is light.
    const float luminance = 0.299f * bg.r + 0.587f * bg.g + 0.114f * bg.b;
    return luminance > 150.0f ? eng::Color{25, 25, 30, 255} : eng::Color{250, 250, 250, 255};
}

eng::Color WidgetPainter::Greyed(eng::Color c) {
    // The average is drawn halfway to 128, then each channel goes three quarters of the way to
    // that grey. 60, 130, 240, 255 has average 143 and grey 136, and becomes 117, 135, 162, 191.
    const auto grey = static_cast<unsigned char>((c.r + c.g + c.b) / 3);
    const unsigned char flat = Mix(grey, 128, 0.5f);
    return {Mix(c.r, flat, 0.75f), Mix(c.g, flat, 0.75f), Mix(c.b, flat, 0.75f),
            static_cast<unsigned char>(c.a * 0.75f)};
}

eng::Color WidgetPainter::Lighter(eng::Color c, float t) {
    return {Mix(c.r, 255, t), Mix(c.g, 255, t), Mix(c.b, 255, t), c.a};
}

// The first matching type wins, and a widget of none of these types draws nothing. AddKey tests in
// the same order, so both treat a widget alike.
void WidgetPainter::Draw(const eng::Widget& w, const PointerAndCaret& view) {
    if (auto* b = dynamic_cast<const eng::Button*>(&w))
        Draw(*b, view);
    else if (auto* f = dynamic_cast<const eng::InputField*>(&w))
        Draw(*f, view);
    else if (auto* t = dynamic_cast<const eng::Toggle*>(&w))
        Draw(*t);
    else if (auto* p = dynamic_cast<const eng::Panel*>(&w))
        Draw(*p);
    else if (auto* i = dynamic_cast<const eng::Image*>(&w))
        Draw(*i);
    else if (auto* l = dynamic_cast<const eng::Label*>(&w))
        Draw(*l);
}

// False where the Draw overloads do not give the whole look: a sprite renderer on the same object,
// a video, or an image naming a sprite, which Draw would only fill with its colour.
bool WidgetPainter::DrawsAlone(const eng::Widget& w) {
    if (w.gameObject().GetComponent<eng::SpriteRenderer>() ||
        dynamic_cast<const eng::VideoPlayer*>(&w))
        return false;
    const auto* image = dynamic_cast<const eng::Image*>(&w);
    return !image || image->sprite.empty();
}

void WidgetPainter::AddKey(const eng::Widget& w, const PointerAndCaret& view, KeyHash& key) {
    const eng::Rect r = w.ScreenRect();
    key.Add(&w).Add(r).Add(w.Scale());
    if (auto* b = dynamic_cast<const eng::Button*>(&w)) {
        // The key takes whether the pointer is over the button, not where it is, so moving within
        // the button changes nothing.
        key.Add(b->color).Add(b->interactable).Add(r.Contains(view.pointer));
        key.Add(b->text).Add(b->fontSize);
    } else if (auto* f = dynamic_cast<const eng::InputField*>(&w)) {
        const bool focused = view.focused == f;
        // The caret's blinking reaches only the focused field's key; the others stay as they are.
        key.Add(focused).Add(focused && view.caretVisible);
        key.Add(f->text).Add(f->placeholder).Add(f->fontSize);
    } else if (auto* t = dynamic_cast<const eng::Toggle*>(&w)) {
        key.Add(t->isOn).Add(t->interactable).Add(t->text).Add(t->fontSize);
    } else if (auto* p = dynamic_cast<const eng::Panel*>(&w)) {
        // The screen's size decides whether the panel gets an edge.
        key.Add(p->color).Add(p->world().screenSize());
    } else if (auto* i = dynamic_cast<const eng::Image*>(&w)) {
        key.Add(i->color).Add(i->fillAmount).Add(i->sprite);
    } else if (auto* l = dynamic_cast<const eng::Label*>(&w)) {
        const eng::GameObject* parent = l->gameObject().parent();
        key.Add(l->text).Add(l->fontSize).Add(l->color).Add(l->align);
        // The same test by which Draw gives a label its shadow.
        key.Add(!parent || !parent->GetComponentInParent<eng::Panel>());
    }
}

void WidgetPainter::Draw(const eng::Panel& panel) {
    const eng::Rect r = panel.ScreenRect();
    painter_.FillRect(r, panel.color);
    // A dialog (an opaque panel that leaves part of the screen free) gets a light edge, so
    // one shown over another, or over the dark of the town, reads as a box of its own.
    const eng::Vec2 screen = panel.world().screenSize();
    // One pixel of slack lets a panel that nearly fills the screen count as full: on 1280 x 720,
    // 1279.5 x 720 gets no edge and 600 x 400 does.
    const bool dialog = panel.color.a >= 200 && (r.w < screen.x - 1.0f || r.h < screen.y - 1.0f);
    if (dialog)
        painter_.OutlineRect(r, Lighter(panel.color, 0.25f), std::max(1.0f, 2.0f * panel.Scale()));
}

void WidgetPainter::Draw(const eng::Image& image) {
    eng::Rect r = image.ScreenRect();
    // The bar shrinks towards its left edge: 200 pixels at 0.25 leave 50. Amounts outside 0 to 1
    // are clamped, so it never outgrows its rectangle.
    r.w *= std::clamp(image.fillAmount, 0.0f, 1.0f);
    painter_.FillRect(r, image.color);
}

void WidgetPainter::Draw(const eng::Label& label) {
    TextPainter::Style style;
    style.pixelSize = Pixels(label.fontSize, label.Scale());
    style.color = label.color;
    style.align = label.align;
    // A label with no panel behind it stands on the town (or a scene's plain backdrop).
    const eng::GameObject* parent = label.gameObject().parent();
    style.shadow = !parent || !parent->GetComponentInParent<eng::Panel>();
    text_.Draw(label.text, label.ScreenRect(), style);
}

void WidgetPainter::Draw(const eng::Button& button, const PointerAndCaret& view) {
    const eng::Rect r = button.ScreenRect();
    const float scale = button.Scale();
    eng::Color fill = button.color;
    // Being disabled comes before the pointer, so a disabled button does not light up.
    if (!button.interactable)
        fill = Greyed(fill);
    else if (r.Contains(view.pointer))
        fill = Lighter(fill, 0.15f);
    painter_.FillRoundedRect(r, 10.0f * scale, fill);
    if (button.text.empty())
        return;
    TextPainter::Style style;
    style.pixelSize = Pixels(button.fontSize, scale);
    // Chosen from the fill as drawn, after greying or lightening, so the contrast follows the
    // state.
    style.color = TextOn(fill);
    if (!button.interactable)
        style.color.a = 170;
    style.bold = true;
    const float pad = 8.0f * scale;
    text_.Draw(button.text, {r.x + pad, r.y, r.w - 2 * pad, r.h}, style);
}

void WidgetPainter::Draw(const eng::InputField& field, const PointerAndCaret& view) {
    const eng::Rect r = field.ScreenRect();
    const float scale = field.Scale();
    const bool focused = view.focused == &field;
    painter_.FillRect(r, kFieldBackground);
    painter_.OutlineRect(r, focused ? kFocusBorder : kFieldBorder,
                         focused ? std::max(2.0f, 3.0f * scale) : std::max(1.0f, 1.5f * scale));

    const float pad = 10.0f * scale;
    const eng::Rect inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};
    TextPainter::Style style;
    style.pixelSize = Pixels(field.fontSize, scale);
    style.align = eng::Label::Align::Left;
    style.wrap = false;
    // Typed tags show as text, which also keeps the drawn width equal to what Measure finds for
    // plain text.
    style.markup = false;
    const bool empty = field.text.empty();
    const std::string& shown = empty ? field.placeholder : field.text;
    style.color = empty ? kPlaceholder : kFieldText;
    // A text longer than the field shows its end, where the caret is.
    const float width =
        empty ? 0.0f : static_cast<float>(text_.Measure(field.text, style.pixelSize));
    // With 200 pixels inside and a text of 260, the shift is 62 and the caret lands at 199, just
    // within the right edge. An empty field has width 0, so the caret stands at the placeholder's
    // start.
    const float shift = std::max(0.0f, width - inner.w + 2.0f);
    // A shifted text begins left of the field, so it has to be cut at the border.
    painter_.Clip(&r);
    text_.Draw(shown, {inner.x - shift, inner.y, inner.w + shift, inner.h}, style);
    if (focused && view.caretVisible) {
        const float h = static_cast<float>(text_.LineHeight(style.pixelSize));
        const float x = inner.x - shift + width + 1.0f;
        painter_.FillRect({x, r.y + (r.h - h) * 0.5f, std::max(1.0f, 2.0f * scale), h}, kFieldText);
    }
    // Ends the clip set above, which would otherwise go on limiting later drawing.
    painter_.Clip(nullptr);
}

void WidgetPainter::Draw(const eng::Toggle& toggle) {
    const eng::Rect r = toggle.ScreenRect();
    const float scale = toggle.Scale();
    const int px = Pixels(toggle.fontSize, scale);
    // The box follows the font but stays within the row: 20 pixel text asks for 26, and a row 24
    // high gives 24.
    const float box = std::min(r.h, px * 1.3f);
    const eng::Rect b{r.x, r.y + (r.h - box) * 0.5f, box, box};
    eng::Color on = toggle.interactable ? kToggleOn : Greyed(kToggleOn);
    eng::Color border = toggle.interactable ? kFieldBorder : Greyed(kFieldBorder);
    painter_.FillRoundedRect(b, box * 0.18f, toggle.isOn ? on : kFieldBackground);
    if (!toggle.isOn)
        painter_.OutlineRect(b, border, std::max(1.0f, 2.0f * scale));
    if (toggle.isOn) {
        // A tick: two thick strokes.
        const float t = std::max(2.0f, box * 0.12f);
        auto stroke = [&](eng::Vec2 a, eng::Vec2 c) {
            const eng::Vec2 d = c - a;
            const float len = d.Length();
            // The direction turned by a quarter and cut to half the thickness, so the corners lie
            // on both sides of the line. For (0, 0) to (10, 0) with t = 2, n is (0, 1). The two
            // ends must differ, as len divides.
            const eng::Vec2 n{-d.y / len * t * 0.5f, d.x / len * t * 0.5f};
            painter_.FillConvex({a + n, c + n, c - n, a - n}, {255, 255, 255, 255});
        };
        // Given as shares of the box, so the tick grows with it. Both strokes meet at p2, the
        // lowest point.
        const eng::Vec2 p1{b.x + box * 0.22f, b.y + box * 0.52f};
        const eng::Vec2 p2{b.x + box * 0.42f, b.y + box * 0.72f};
        const eng::Vec2 p3{b.x + box * 0.78f, b.y + box * 0.30f};
        stroke(p1, p2);
        stroke(p2, p3);
    }
    if (toggle.text.empty())
        return;
    TextPainter::Style style;
    style.pixelSize = px;
    style.align = eng::Label::Align::Left;
    style.color =
        toggle.interactable ? eng::Color{240, 240, 240, 255} : eng::Color{160, 160, 160, 255};
    // The text starts past the box and this gap: a box of 26 puts it 36.4 pixels from the left
    // edge.
    const float gap = box * 0.4f;
    text_.Draw(toggle.text, {r.x + box + gap, r.y, std::max(0.0f, r.w - box - gap), r.h}, style);
}

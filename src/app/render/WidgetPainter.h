#pragma once

#include "app/render/KeyHash.h"
#include "app/render/Painter.h"
#include "app/render/PointerAndCaret.h"
#include "app/render/TextPainter.h"

namespace eng {
class Widget;
class Panel;
class Image;
class Label;
class Button;
class InputField;
class Toggle;
}  // namespace eng

// Draws one interface element of each kind at its screen rectangle.
class WidgetPainter {
public:
    WidgetPainter(Painter& painter, TextPainter& text);

    // Draws any kind; a plain layout rectangle draws nothing.
    void Draw(const eng::Widget& widget, const PointerAndCaret& view);

    void Draw(const eng::Panel& panel);
    void Draw(const eng::Image& image);
    void Draw(const eng::Label& label);
    void Draw(const eng::Button& button, const PointerAndCaret& view);
    void Draw(const eng::InputField& field, const PointerAndCaret& view);
    void Draw(const eng::Toggle& toggle);

    // Adds everything Draw(widget, view) depends on to `key`.
    static void AddKey(const eng::Widget& widget, const PointerAndCaret& view, KeyHash& key);
    // False for a widget this painter does not draw alone: a picture, a video, one with a
    // sprite on it.
    static bool DrawsAlone(const eng::Widget& widget);

    // A readable text colour on a background.
    static eng::Color TextOn(eng::Color background);
    static eng::Color Greyed(eng::Color c);
    static eng::Color Lighter(eng::Color c, float amount);

private:
    Painter& painter_;
    TextPainter& text_;
};

/*
 * Fills the shared type registry with the engine's component types under the names that documents
 * use, and binds each document key to a member of the C++ class. Enum members are read through the
 * FieldCodec specialisations, which turn a word into an enum value or report a failure to the load
 * context. They come ahead of RegisterPlatformTypes because C++ wants an explicit specialisation
 * declared before the first use that would instantiate it. Widget types build on the Rect entry by
 * name, so Rect is registered before them.
 */
#include "platform/PlatformRegistration.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadingProgress.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SlideAcross.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VideoPlayer.h"

namespace eng {

// Reads a text alignment. The match is exact and case-sensitive, so "Left" is refused, and a
// refusal leaves `out` with the value it already had.
template <>
struct FieldCodec<Label::Align> {
    static void Read(const nlohmann::json& j, Label::Align& out, LoadContext& ctx) {
        // get<std::string>() throws on a JSON value of another type. Checking the type first sends
        // a number or null to the Fail branch instead, so wrong types and unknown words are
        // reported the same way.
        const std::string s = j.is_string() ? j.get<std::string>() : "";
        if (s == "left")
            out = Label::Align::Left;
        else if (s == "center")
            out = Label::Align::Center;
        else if (s == "right")
            out = Label::Align::Right;
        else
            ctx.Fail("expected \"left\", \"center\" or \"right\"");
    }
};

template <>
struct FieldCodec<Collider::Shape> {
    static void Read(const nlohmann::json& j, Collider::Shape& out, LoadContext& ctx) {
        const std::string s = j.is_string() ? j.get<std::string>() : "";
        if (s == "box")
            out = Collider::Shape::Box;
        else if (s == "circle")
            out = Collider::Shape::Circle;
        else
            ctx.Fail("expected \"box\" or \"circle\"");
    }
};

// Accepts the same two words as the collider codec, but the two Shape enums are separate types and
// a specialisation serves one exact type. A word added to one codec is therefore not accepted by
// the other.
template <>
struct FieldCodec<ShapeRenderer::Shape> {
    static void Read(const nlohmann::json& j, ShapeRenderer::Shape& out, LoadContext& ctx) {
        const std::string s = j.is_string() ? j.get<std::string>() : "";
        if (s == "box")
            out = ShapeRenderer::Shape::Box;
        else if (s == "circle")
            out = ShapeRenderer::Shape::Circle;
        else
            ctx.Fail("expected \"box\" or \"circle\"");
    }
};

// The quoted names are the document format and need not match the C++ names: Widget is "Rect" and
// ShapeRenderer is "Shape". Changing a quoted name breaks the documents that use it, while
// renaming a C++ member needs only the pointer beside it changed.
void RegisterPlatformTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("minimumWidth", &Canvas::minimumWidth);
    r.Register<Widget>("Rect")
        .Field("anchorMin", &Widget::anchorMin)
        .Field("anchorMax", &Widget::anchorMax)
        .Field("pivot", &Widget::pivot)
        .Field("pos", &Widget::pos)
        .Field("size", &Widget::size)
        .Field("raycastTarget", &Widget::raycastTarget);
    // "anchor": [x, y] is both anchors at once.
    TypeInfo& rect = const_cast<TypeInfo&>(*r.Find("Rect"));
    // A value of [0.5, 1] is read into anchorMin and copied to anchorMax, which makes both anchors
    // one point. The static_cast is unchecked, so this entry may be applied only to components
    // derived from Widget. It is added before the first Inherit("Rect") call, so Rect is complete
    // by the time other types refer to it.
    rect.fields["anchor"] = [](Component& c, const nlohmann::json& j, LoadContext& ctx) {
        auto& w = static_cast<Widget&>(c);
        FieldCodec<Vec2>::Read(j, w.anchorMin, ctx);
        w.anchorMax = w.anchorMin;
    };
    r.Register<Panel>("Panel").Inherit("Rect").Field("color", &Panel::color);
    r.Register<Label>("Label")
        .Inherit("Rect")
        .Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("color", &Label::color)
        .Field("align", &Label::align);
    r.Register<Image>("Image")
        .Inherit("Rect")
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("sprite", &Image::sprite);
    r.Register<VideoPlayer>("VideoPlayer")
        .Inherit("Rect")
        .Field("clip", &VideoPlayer::clip)
        .Field("isLooping", &VideoPlayer::isLooping);
    r.Register<Button>("Button")
        .Inherit("Rect")
        .Field("text", &Button::text)
        .Field("fontSize", &Button::fontSize)
        .Field("color", &Button::color)
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
    r.Register<InputField>("InputField")
        .Inherit("Rect")
        .Field("text", &InputField::text)
        .Field("placeholder", &InputField::placeholder)
        .Field("fontSize", &InputField::fontSize)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onEndEdit", &InputField::onEndEdit);
    r.Register<Toggle>("Toggle")
        .Inherit("Rect")
        .Field("text", &Toggle::text)
        .Field("fontSize", &Toggle::fontSize)
        .Field("isOn", &Toggle::isOn)
        .Field("interactable", &Toggle::interactable)
        .Field("onValueChanged", &Toggle::onValueChanged);
    r.RegisterReflected<LoadingProgress>("LoadingProgress");
    r.Register<SlideAcross>("SlideAcross")
        .Field("from", &SlideAcross::from)
        .Field("to", &SlideAcross::to)
        .Field("seconds", &SlideAcross::seconds);
    r.Register<Collider>("Collider")
        .Field("shape", &Collider::shape)
        .Field("size", &Collider::size)
        .Field("radius", &Collider::radius)
        .Field("offset", &Collider::offset)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("isSolid", &Collider::isSolid);
    r.Register<ShapeRenderer>("Shape")
        .Field("shape", &ShapeRenderer::shape)
        .Field("size", &ShapeRenderer::size)
        .Field("color", &ShapeRenderer::color)
        .Field("order", &ShapeRenderer::order)
        .Field("caption", &ShapeRenderer::caption);
    r.Register<SpriteRenderer>("Sprite")
        .Field("image", &SpriteRenderer::image)
        .Field("overlay", &SpriteRenderer::overlay)
        .Field("size", &SpriteRenderer::size)
        .Field("tile", &SpriteRenderer::tile)
        .Field("tint", &SpriteRenderer::tint)
        .Field("tintFromShape", &SpriteRenderer::tintFromShape);
    r.Register<Camera>("Camera")
        .Field("pixelsPerUnit", &Camera::pixelsPerUnit)
        .Field("yaw", &Camera::yaw)
        .Field("pitch", &Camera::pitch)
        .Field("background", &Camera::background)
        .Field("referenceHeight", &Camera::referenceHeight);
    {
        // volume_ is private to AudioSource, so the fields are bound inside the class's own static
        // Reflect. The builder needs a name here because Reflect takes a non-const reference,
        // which cannot bind to a temporary.
        auto audio = r.Register<AudioSource>("AudioSource");
        AudioSource::Reflect(audio);
    }
}

}  // namespace eng

/*
 * Rebuilds a widget tree object by object: Copy creates the root, and CopyInto fills it and calls
 * itself for each child. Components are recreated field by field, so a field added to a widget
 * class reaches the copies only when it is added here as well.
 */
#include "ads/ui/WidgetTreeCopy.h"

#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

namespace {

// The part shared by all widget kinds, including the enabled flag, so a disabled widget stays
// disabled in the copy.
void CopyRect(const eng::Widget& from, eng::Widget& to) {
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.pivot = from.pivot;
    to.pos = from.pos;
    to.size = from.size;
    to.raycastTarget = from.raycastTarget;
    to.SetEnabled(from.enabled());
}

template <class T>
T& AddCopyOf(const T& from, eng::GameObject& to) {
    T& copy = *to.AddComponent<T>();
    CopyRect(from, copy);
    return copy;
}

void CopyComponent(const eng::Component& c, eng::GameObject& to) {
    // The exact type decides: a button is also a rectangle.
    const std::type_info& type = typeid(c);
    // typeid matches the exact class, so a class derived from Button fails this test and ends in
    // the error branch instead of being copied as a plain button.
    if (type == typeid(eng::Button)) {
        const auto& from = static_cast<const eng::Button&>(c);
        eng::Button& b = AddCopyOf(from, to);
        b.text = from.text;
        b.fontSize = from.fontSize;
        b.color = from.color;
        b.interactable = from.interactable;
        b.onClick = from.onClick;
    } else if (type == typeid(eng::Label)) {
        const auto& from = static_cast<const eng::Label&>(c);
        eng::Label& l = AddCopyOf(from, to);
        l.text = from.text;
        l.fontSize = from.fontSize;
        l.color = from.color;
        l.align = from.align;
    } else if (type == typeid(eng::Panel)) {
        const auto& from = static_cast<const eng::Panel&>(c);
        AddCopyOf(from, to).color = from.color;
    } else if (type == typeid(eng::Image)) {
        const auto& from = static_cast<const eng::Image&>(c);
        eng::Image& i = AddCopyOf(from, to);
        i.color = from.color;
        i.fillAmount = from.fillAmount;
    } else if (type == typeid(eng::Widget)) {
        AddCopyOf(static_cast<const eng::Widget&>(c), to);
    } else {
        eng::Log::Error("Copy of " + c.gameObject().Path() + ": a component of type " +
                        type.name() + " is not copied.");
    }
}

void CopyInto(const eng::GameObject& source, eng::GameObject& copy) {
    copy.SetTag(source.tag());
    copy.SetLocalPosition(source.localPosition());
    copy.SetLocalRotation(source.localRotation());
    for (const auto& c : source.components())
        CopyComponent(*c, copy);
    for (const eng::GameObject* child : source.children()) {
        eng::GameObject* childCopy = copy.world().CreateObject(child->name(), &copy);
        CopyInto(*child, *childCopy);
        // Set after the child's whole subtree is built, so a hidden child is filled first and
        // hidden last.
        childCopy->SetActive(child->activeSelf());
    }
}

}  // namespace

// The root's own shown flag is not carried over, which lets a hidden template give a visible copy.
// The parent must lie outside the source tree: otherwise the copy would become one of the children
// being walked, and the recursion would not end.
eng::GameObject* WidgetTreeCopy::Copy(const eng::GameObject& source, eng::GameObject* parent) {
    eng::GameObject* copy =
        source.world().CreateObject(source.name(), parent ? parent : source.parent());
    CopyInto(source, *copy);
    return copy;
}

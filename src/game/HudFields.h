#pragma once

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

// Steps on the gameplay screen's scene fields, each doing nothing for a field the scene
// left empty.
namespace hud {

inline void Show(const eng::Ref<eng::GameObject>& o) {
    if (eng::GameObject* g = o.get())
        g->SetActive(true);
}
inline void Hide(const eng::Ref<eng::GameObject>& o) {
    if (eng::GameObject* g = o.get())
        g->SetActive(false);
}
inline void SetText(const eng::Ref<eng::Label>& label, std::string text) {
    if (eng::Label* l = label.get())
        l->SetText(std::move(text));
}
inline void SetFill(const eng::Ref<eng::Image>& image, float amount) {
    if (eng::Image* i = image.get())
        i->fillAmount = amount;
}
// Shows or hides the label's own object.
inline void ShowLabelObject(const eng::Ref<eng::Label>& label, bool shown) {
    if (eng::Label* l = label.get())
        l->gameObject().SetActive(shown);
}

}  // namespace hud

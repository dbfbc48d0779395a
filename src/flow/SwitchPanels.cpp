/*
 * Ties two panels to a toggle on the same object, showing one and hiding the other on each change.
 * Awake only subscribes, setting neither panel itself.
 */
#include "flow/SwitchPanels.h"

#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Toggle.h"

void SwitchPanels::Awake() {
    auto* toggle = gameObject().GetComponent<eng::Toggle>();
    if (!toggle) {
        eng::Log::Warning("SwitchPanels on '" + gameObject().name() + "' has no toggle beside it");
        return;
    }
    // The handler holds a Ref rather than a bare this, and tests it on each call, because the
    // toggle's list can outlive this component.
    toggle->onValueChanged.Add([self = eng::Ref<SwitchPanels>(this)](bool isOn) {
        if (SwitchPanels* s = self.get())
            s->OnToggleClick(isOn);
    });
}

void SwitchPanels::OnToggleClick(bool isOn) {
    if (Menu)
        Menu->SetActive(isOn);
    if (Panel)
        Panel->SetActive(!isOn);
}

void SwitchPanels::Reflect(eng::TypeBuilder<SwitchPanels>& t) {
    t.Field("Menu", &SwitchPanels::Menu)
        .Field("Panel", &SwitchPanels::Panel)
        .Method("OnToggleClick", &SwitchPanels::OnToggleClick);
}

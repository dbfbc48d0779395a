#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// Sits beside a toggle and switches between two panels with it: Menu while the toggle is
// on, Panel while it is off.
class SwitchPanels : public eng::Component {
public:
    eng::Ref<eng::GameObject> Menu;
    eng::Ref<eng::GameObject> Panel;

    // Subscribes to the toggle on this object.
    void Awake() override;
    void OnToggleClick(bool isOn);

    static void Reflect(eng::TypeBuilder<SwitchPanels>& t);
};

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Label;
}

// The other mobile platform's rate panel: it freezes the game, shows its loading caption for
// a moment of real time, then its OK caption, until OK is pressed.
class IOSRateMenuSupportManager : public eng::Component {
public:
    static constexpr float kTimerRate = 1.2f;  // timer units per real second

    eng::Ref<eng::Label> txt_Loading, txt_Ok;
    float timer = 1.0f;

    void Awake() override;
    void Update() override;
    void okButtonCLicked();

    static void Reflect(eng::TypeBuilder<IOSRateMenuSupportManager>& t);
};

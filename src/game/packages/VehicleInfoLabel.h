#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

// The vehicle package's short on-screen text line. A text shows while it is refreshed and
// clears itself `holdSeconds` (real time) after the last ShowText.
class VehicleInfoLabel : public eng::Component {
public:
    eng::Ref<eng::Label> label;
    float holdSeconds = 0.5f;

    void ShowText(const std::string& text);
    void Update() override;

    static void Reflect(eng::TypeBuilder<VehicleInfoLabel>& t);

private:
    double shownAt_ = -1.0;  // real time of the last ShowText; negative: nothing shown
};

#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Label.h"

// The vehicle package's short on-screen text line.
class VehicleInfoLabel : public eng::Component {
public:
    eng::Ref<eng::Label> label;
    void ShowText(const std::string& text);

    static void Reflect(eng::TypeBuilder<VehicleInfoLabel>& t);
};

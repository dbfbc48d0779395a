#pragma once

#include "platform/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The menu's tip for a new player: shown until the player has closed it once or has sold a
// first car (both stored), then never again.
class WelcomeTip : public eng::Component {
public:
    void Start() override;
    // The tip's OK: hidden, and remembered.
    void Close();

    static void Reflect(eng::TypeBuilder<WelcomeTip>& t);
};

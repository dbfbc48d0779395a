#pragma once

#include "platform/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// Hides its own object; bound to close buttons and callback lists.
class HideObject : public eng::Component {
public:
    void Hide();

    static void Reflect(eng::TypeBuilder<HideObject>& t);
};

#pragma once

#include "platform/ui/Widget.h"

namespace eng {

// A filled rectangle that holds other elements.
class Panel : public Widget {
public:
    Color color{30, 34, 44, 230};
};

}  // namespace eng

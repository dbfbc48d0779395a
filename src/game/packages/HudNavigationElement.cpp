#include "game/packages/HudNavigationElement.h"

#include <cstring>

#include "platform/scene/TypeRegistry.h"

bool HudNavigationElement::PlacedFrom::operator==(const PlacedFrom& o) const {
    return std::memcmp(values, o.values, sizeof values) == 0;
}

void HudNavigationElement::Reflect(eng::TypeBuilder<HudNavigationElement>& t) {
    t.Field<eng::Color>("color", &HudNavigationElement::color);
}

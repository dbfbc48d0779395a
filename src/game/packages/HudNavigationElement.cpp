/*
 * Publishes the marker's colour to the type registry as "color".
 */
#include "game/packages/HudNavigationElement.h"

#include "platform/scene/TypeRegistry.h"

void HudNavigationElement::Reflect(eng::TypeBuilder<HudNavigationElement>& t) {
    t.Field<eng::Color>("color", &HudNavigationElement::color);
}

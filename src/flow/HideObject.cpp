/*
 * Deactivates the component's own object on request, with Hide registered by name.
 */
#include "flow/HideObject.h"

#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"

void HideObject::Hide() {
    gameObject().SetActive(false);
}

void HideObject::Reflect(eng::TypeBuilder<HideObject>& t) {
    t.Method("Hide", &HideObject::Hide);
}

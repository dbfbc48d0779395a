#include "flow/HideObject.h"

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

void HideObject::Hide() {
    gameObject().SetActive(false);
}

void HideObject::Reflect(eng::TypeBuilder<HideObject>& t) {
    t.Method("Hide", &HideObject::Hide);
}

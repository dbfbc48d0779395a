/*
 * Creates the process's one registry on first use and finds types by exact name, null when
 * unregistered.
 */
#include "platform/scene/TypeRegistry.h"

namespace eng {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace eng

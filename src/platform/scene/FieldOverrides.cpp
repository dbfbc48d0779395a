/*
 * Keeps replacement texts by type and field, and writes them into components through the setters
 * in TypeInfo. Setting the same field twice keeps the later text. Apply does nothing for a type
 * without entries.
 */
#include "platform/scene/FieldOverrides.h"

#include <nlohmann/json.hpp>

#include "platform/scene/DocumentError.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"

namespace eng {

void FieldOverrides::Set(const std::string& type, const std::string& field,
                         const std::string& value) {
    values_[type][field] = value;
}

void FieldOverrides::Apply(const TypeInfo& info, Component& component, LoadContext& ctx) const {
    const auto type = values_.find(info.name);
    if (type == values_.end())
        return;
    const std::string base = ctx.place();
    for (const auto& [field, text] : type->second) {
        const auto setter = info.fields.find(field);
        if (setter == info.fields.end())
            ctx.Fail("unknown field '" + field + "' of " + info.name + " (set for the run)");
        ctx.SetPlace(base + "/" + field + " (set for the run)");
        // Parsing without exceptions yields a discarded value for bad JSON. The text 12 is tried
        // as a number first, while a quoted "12" skips that attempt and keeps its quotes.
        const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_discarded() && !parsed.is_string()) {
            try {
                setter->second(component, parsed, ctx);
                continue;
            } catch (const DocumentError&) {
                // Not a value of that field's kind: a text field holding JSON text.
            }
        }
        // Outside the try, so a refusal here reaches the caller.
        setter->second(component, nlohmann::json(text), ctx);
    }
    ctx.SetPlace(base);
}

}  // namespace eng

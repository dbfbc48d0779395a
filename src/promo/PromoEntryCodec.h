#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/scene/FieldCodec.h"

// Reads a widget's own promotion entry, an object of text fields ({"adRender": "...",
// "bundleId": "..."}); a key it does not know is an error naming the key.
inline void ReadPromoEntry(const nlohmann::json& j, eng::LoadContext& ctx,
                           std::initializer_list<std::pair<const char*, std::string*>> fields) {
    eng::detail::Expect(j.is_object(), ctx, "an object of promotion fields");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const auto& [name, target] : fields) {
            if (it.key() == name) {
                eng::FieldCodec<std::string>::Read(it.value(), *target, ctx);
                known = true;
            }
        }
        if (!known)
            ctx.Fail("unknown key '" + it.key() + "' in a promotion entry");
    }
}

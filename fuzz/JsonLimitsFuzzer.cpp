// Feeds arbitrary text to JsonLimits: it either refuses it with a DocumentError or gives a
// value that keeps the limits it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/DocumentError.h"
#include "platform/scene/JsonLimits.h"

namespace {

// How deep the value nests, walked without recursion.
int DepthOf(const nlohmann::json& root) {
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        const auto [value, depth] = stack.back();
        stack.pop_back();
        if (!value->is_structured())
            continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *value)
            stack.emplace_back(&child, depth + 1);
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const eng::JsonLimits limits{.maxBytes = 4096, .maxDepth = 8};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::json value = limits.Parse(text, "fuzz.json");
        if (size > limits.maxBytes || DepthOf(value) > limits.maxDepth)
            std::abort();    // a limit did not hold
        (void)value.dump();  // walks the value recursively: safe within the depth limit
    } catch (const eng::DocumentError&) {
    }
    return 0;
}

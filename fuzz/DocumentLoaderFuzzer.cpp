// Feeds arbitrary text to the scene document loader: parsing under its limits, then building
// the objects into a world with every component type of the game registered. A document the
// loader refuses must say so with a DocumentError; anything else escaping is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/AppRegistration.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/DocumentLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        eng::Log::SetEcho(false);
        RegisterAllTypes();
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::json doc = eng::DocumentLoader::ParseText(text, "fuzz.json");
        eng::World world;
        eng::DocumentLoader::Build(world, doc, "fuzz.json");
    } catch (const eng::DocumentError&) {
    }
    return 0;
}

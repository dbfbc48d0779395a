#include "app/scenario/CarCatalogue.h"

#include <filesystem>

#include "game/Car.h"
#include "platform/core/World.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/DocumentLoader.h"
#include "platform/scene/ParsedDocuments.h"
#include "platform/scene/ResourceLibrary.h"

namespace {

std::string CarsFolder() {
    return eng::ResourceLibrary::DataDir() + "/resources/Cars";
}

}  // namespace

std::optional<std::string> CarCatalogue::NameOf(int carIndex) {
    if (carIndex < 0)
        return std::nullopt;
    if (!names_.count(carIndex))
        ReadTemplate(CarsFolder() + "/Car 0" + std::to_string(carIndex + 1) + ".json");
    if (!names_.count(carIndex))
        ReadAllTemplates();
    auto it = names_.find(carIndex);
    if (it == names_.end())
        return std::nullopt;
    return it->second;
}

void CarCatalogue::ReadTemplate(const std::string& file) {
    if (read_[file])
        return;
    read_[file] = true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return;
    // The template is built as the game builds it, in a world of its own that never runs
    // a frame, so no car starts and nothing is read from or written to the store.
    try {
        eng::World scratch;
        eng::DocumentLoader::Build(scratch, *eng::ParsedDocuments::Get(file), file);
        for (const Car* car : scratch.FindObjectsOfType<Car>(true))
            names_.emplace(car->carIndex, car->carName);
    } catch (const eng::DocumentError&) {
        // A template the game could not load names no car.
    }
}

void CarCatalogue::ReadAllTemplates() {
    if (readAll_)
        return;
    readAll_ = true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(CarsFolder(), ec)) {
        if (entry.path().extension() == ".json")
            ReadTemplate(entry.path().string());
    }
}

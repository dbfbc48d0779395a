#include "app/scenario/CarCatalogue.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/scene/ResourceLibrary.h"

namespace {

std::string CarsFolder() {
    return eng::ResourceLibrary::DataDir() + "/resources/Cars";
}

// Every Car component of the object tree.
void CollectCars(const nlohmann::json& object, std::map<int, std::string>& names) {
    if (!object.is_object())
        return;
    if (auto it = object.find("components"); it != object.end() && it->is_array()) {
        for (const auto& c : *it) {
            if (c.is_object() && c.value("type", "") == "Car" && c.contains("carIndex") &&
                c["carIndex"].is_number_integer() && c.contains("carName") &&
                c["carName"].is_string())
                names.emplace(c["carIndex"].get<int>(), c["carName"].get<std::string>());
        }
    }
    if (auto it = object.find("children"); it != object.end() && it->is_array()) {
        for (const auto& child : *it)
            CollectCars(child, names);
    }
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
    std::ifstream in(file);
    if (!in)
        return;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        return;
    for (const auto& object : doc["objects"])
        CollectCars(object, names_);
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

/*
 * Populates the town when gameplay starts: the environment first, then one car per numbered
 * template, and finally a release of unused assets. Each car is created on its for-sale spot,
 * given any overriding price, and then moved or destroyed according to its saved status. The saved
 * status is keyed by the car's name, while the price overrides are keyed by its catalogue index.
 */
#include "game/CarManager.h"

#include <string>

#include "game/Car.h"
#include "game/SaveSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/TypeRegistry.h"

namespace {

const std::string kEnvironmentPath = "Assets/Environment";
// The number follows a prefix that already ends in a zero: Car 01 .. Car 09, Car 010 ...
const std::string kCarPathPrefix = "Cars/Car 0";

// Expects i to be zero or more. A list shorter than the car count is tolerated: the gap is logged
// and the car gets a default placement.
eng::Placement PlacementAt(const std::vector<eng::Placement>& points, int i, const char* what) {
    if (i < static_cast<int>(points.size()))
        return points[static_cast<size_t>(i)];
    eng::Log::Warning(std::string("CarManager: no ") + what + " for car " + std::to_string(i));
    return {};
}

}  // namespace

std::map<int, int>& CarManager::PriceOverrides() {
    static std::map<int, int> overrides;
    return overrides;
}

void CarManager::Start() {
    if (eng::GameObject* environment = world().Instantiate(kEnvironmentPath))
        environment->SetActive(true);
    InstantiateCars();
    world().UnloadUnusedAssets();
}

void CarManager::InstantiateCars() {
    for (int i = 0; i < kCarCount; ++i) {
        // Templates count from one and the loop from zero: i = 0 gives "Cars/Car 01" and i = 9
        // gives "Cars/Car 010".
        const std::string path = kCarPathPrefix + std::to_string(i + 1);
        eng::GameObject* instance =
            world().Instantiate(path, PlacementAt(carSpawnPoint, i, "for-sale spot"));
        Car* car = instance ? instance->GetComponent<Car>() : nullptr;
        // A template that fails to load or has no Car is skipped, and the remaining cars are still
        // created.
        if (!car)
            continue;
        if (auto it = PriceOverrides().find(car->carIndex); it != PriceOverrides().end())
            car->priceInCash = it->second;

        const bool bought = SaveSystem::GetCarPurchaseStatus(car->carName);
        const bool sold = SaveSystem::GetCarSoldStatus(car->carName);
        // Sold is tested before bought, so a car saved as both is removed rather than parked.
        if (sold) {
            world().Destroy(instance);
        } else if (bought) {
            instance->SetPlacement(PlacementAt(PurchasedCarsSpawnPoints, i, "parking spot"));
            eng::PlayerPrefs::SetInt(car->carName + ParkedSuffix, 1);
        }
    }
}

void CarManager::Reflect(eng::TypeBuilder<CarManager>& t) {
    t.Field("carSpawnPoint", &CarManager::carSpawnPoint)
        .Field("PurchasedCarsSpawnPoints", &CarManager::PurchasedCarsSpawnPoints);
}

#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Builds the town at gameplay start: the environment, then the 32 cars, each on its
// for-sale spot, on its parking spot when bought, or removed when sold.
class CarManager : public eng::Component {
public:
    static constexpr int kCarCount = 32;
    // car name + this: the car has been put on its parking spot for bought cars.
    static inline const std::string ParkedSuffix = "_IsPurchasedAndParked";

    std::vector<eng::Placement> carSpawnPoint;             // for-sale spot of car i
    std::vector<eng::Placement> PurchasedCarsSpawnPoints;  // parking spot of car i

    void Start() override;

    // Asking prices that replace the catalogue's, applied as each car is created
    // (used by scripted runs; keyed by car index).
    static std::map<int, int>& PriceOverrides();

    static void Reflect(eng::TypeBuilder<CarManager>& t);

private:
    void InstantiateCars();
};

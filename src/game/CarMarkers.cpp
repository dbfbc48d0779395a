/*
 * Turns a car's ownership and price into an on, off or unchanged state for its navigation marker.
 * Each public rule is a small constant table row; one shared function picks the answer from it and
 * another applies it. The start rule handles a single car, while the others go through the cars
 * found in the world.
 */
#include "game/CarMarkers.h"

#include <optional>

#include "game/Car.h"
#include "game/SaveSystem.h"
#include "game/packages/HudNavigationElement.h"
#include "platform/core/World.h"

namespace {

// What one rule does to a car's marker: on, off, or nothing (nullopt).
struct Rule {
    bool bought;
    bool affordable;
    std::optional<bool> unaffordable;
};

// Ownership is checked before price, so a bought car ignores the cash. With cash 5000, a price of
// 5000 counts as affordable; at 5001 the unaffordable entry decides.
std::optional<bool> MarkerFor(const Rule& rule, const Car& car, int cash) {
    if (car.isPurchased)
        return rule.bought;
    return cash >= car.priceInCash ? std::optional<bool>(rule.affordable) : rule.unaffordable;
}

// An empty optional leaves the marker as it was, and a car without a marker is skipped.
void SetMarker(Car& car, std::optional<bool> on) {
    if (on && car.HUDElement)
        car.HUDElement->SetEnabled(*on);
}

void ApplyToAll(eng::World& world, const Rule& rule) {
    const int cash = SaveSystem::GetPlayerCash();
    for (Car* car : world.FindObjectsOfType<Car>(true))
        SetMarker(*car, MarkerFor(rule, *car, cash));
}

constexpr Rule kStartRule{true, true, false};
constexpr Rule kOnFootRule{true, true, false};
constexpr Rule kDrivingRule{false, true, false};
constexpr Rule kAffordableOnRule{true, true, std::nullopt};
constexpr Rule kKeptRule{false, true, std::nullopt};

}  // namespace

void CarMarkers::ApplyStartRule(Car& car) {
    SetMarker(car, MarkerFor(kStartRule, car, SaveSystem::GetPlayerCash()));
}

void CarMarkers::ApplyOnFootRule(eng::World& world) {
    ApplyToAll(world, kOnFootRule);
}

void CarMarkers::ApplyDrivingRule(eng::World& world) {
    ApplyToAll(world, kDrivingRule);
}

void CarMarkers::ApplyAffordableOnRule(eng::World& world) {
    ApplyToAll(world, kAffordableOnRule);
}

void CarMarkers::ApplyKeptRule(eng::World& world) {
    ApplyToAll(world, kKeptRule);
}

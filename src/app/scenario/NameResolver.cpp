/*
 * Turns the names in a script line into live objects, cars or components. Object() is the common
 * path: it sends car:N to the car lookup and everything else to a search by name, and the Get
 * template builds on it. Nothing is cached, so each call searches the world as it is at that
 * moment.
 */
#include "app/scenario/NameResolver.h"

#include <vector>

#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioValues.h"
#include "game/Car.h"
#include "platform/core/World.h"

eng::GameObject& NameResolver::Object(const std::string& name) const {
    if (std::optional<int> index = CarIndexIn(name))
        return RequireCar(*index).gameObject();
    const std::vector<eng::GameObject*> found = world_.FindAllByName(name);
    if (found.empty())
        throw ScenarioAbort::CannotRun("no live object named " + ScenarioValues::Quote(name));
    // Counts the visible matches: two or more are ambiguous and refused, while several hidden ones
    // are accepted and the first is used.
    size_t shown = 0;
    for (eng::GameObject* o : found)
        shown += o->activeInHierarchy() ? 1 : 0;
    if (shown > 1)
        throw ScenarioAbort::CannotRun(std::to_string(shown) + " visible objects are named " +
                                       ScenarioValues::Quote(name));
    // Shown objects come first.
    return *found.front();
}

std::optional<int> NameResolver::CarIndexIn(const std::string& name) {
    static const std::string kPrefix = "car:";
    if (name.compare(0, kPrefix.size(), kPrefix) != 0)
        return std::nullopt;
    // A name with the prefix never falls back to an ordinary object name. "car:2" gives 2, while
    // "car:x", "car:-1" and "car:+2" throw.
    std::optional<int> index = ScenarioValues::ParseInt(name.substr(kPrefix.size()));
    if (!index || *index < 0 || name[kPrefix.size()] == '+')
        throw ScenarioAbort::CannotRun(ScenarioValues::Quote(name) +
                                       " is not a car (car:N with N a car index)");
    return index;
}

// Returns the first visible match at once and remembers the first hidden one for when no visible
// car turns up. With a hidden car 2 listed before a visible car 2, the visible one is returned.
Car* NameResolver::FindCar(int carIndex) const {
    Car* hidden = nullptr;
    for (Car* car : world_.FindObjectsOfType<Car>(/*includeHidden=*/true)) {
        if (car->carIndex != carIndex)
            continue;
        if (car->gameObject().activeInHierarchy())
            return car;
        if (!hidden)
            hidden = car;
    }
    return hidden;
}

Car& NameResolver::RequireCar(int carIndex) const {
    Car* car = FindCar(carIndex);
    if (!car)
        throw ScenarioAbort::CannotRun("no live car " + std::to_string(carIndex));
    return *car;
}

// Expects an object already known to be hidden; it does not test that, and answers "hidden" for a
// shown one too. The object's own switch is looked at before its parents, and the walk upward
// stops at the nearest parent that is off.
std::string NameResolver::DescribeHidden(const eng::GameObject& object) {
    if (!object.activeSelf())
        return "hidden";
    for (const eng::GameObject* p = object.parent(); p; p = p->parent()) {
        if (!p->activeSelf())
            return "hidden (parent " + p->name() + " is hidden)";
    }
    return "hidden";
}

void NameResolver::NotA(const std::string& name, const char* what) {
    throw ScenarioAbort::CannotRun(ScenarioValues::Quote(name) + " is not " + what);
}

#pragma once

#include <optional>
#include <string>

#include "platform/core/GameObject.h"

namespace eng {
class World;
}  // namespace eng
class Car;

// Finds what a scenario line names among the objects alive now. A name means the one visible
// object of that name; when none is visible, the first hidden one (so a hidden object can be
// checked for being hidden). `car:N` names the car whose carIndex is N. Every failure throws
// ScenarioAbort (cannot run): no live object, or several visible ones.
class NameResolver {
public:
    explicit NameResolver(const eng::World& world) : world_(world) {}

    eng::GameObject& Object(const std::string& name) const;
    // The component of type T on the named object, or a failure naming `what` it should be.
    template <class T>
    T& Get(const std::string& name, const char* what) const;

    // N for "car:N".
    static std::optional<int> CarIndexIn(const std::string& name);
    // The live car N (null when it no longer exists); a visible one is preferred.
    Car* FindCar(int carIndex) const;
    Car& RequireCar(int carIndex) const;

    // "hidden", or "hidden (parent X is hidden)" naming the nearest hidden parent.
    static std::string DescribeHidden(const eng::GameObject& object);

private:
    [[noreturn]] static void NotA(const std::string& name, const char* what);

    const eng::World& world_;
};

template <class T>
T& NameResolver::Get(const std::string& name, const char* what) const {
    eng::GameObject& object = Object(name);
    T* component = object.GetComponent<T>();
    if (!component)
        NotA(name, what);
    return *component;
}

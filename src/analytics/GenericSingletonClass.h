#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

// Base of a component type that has exactly one live instance, which survives scene loads:
// the first one created wins and a later copy removes its whole object. T derives from
// GenericSingletonClass<T> and names itself with `static const char* TypeName()`; a T that
// overrides Awake calls this Awake first.
template <class T>
class GenericSingletonClass : public eng::Component {
public:
    // The live instance: the one already known, else one found among the loaded objects,
    // else a new object named after the type with a T on it.
    static T* Instance(eng::World& world) {
        if (!instance) {
            if (T* found = world.FindObjectOfType<T>(true))
                instance = found;
        }
        if (!instance)
            instance = world.CreateObject(T::TypeName())->template AddComponent<T>();
        return instance.get();
    }

    void Awake() override {
        world().DontDestroyOnLoad(&gameObject());
        if (instance && instance.get() != this) {
            world().Destroy(&gameObject());
            return;
        }
        instance = static_cast<T*>(this);
    }

    // For a new run in the same process.
    static void ResetInstance() { instance = nullptr; }

private:
    static inline eng::Ref<T> instance;
};

#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The main-thread dispatcher as an object of the scenes: the stored resource
// "MainThreadDispatcher" carries it, and the framework copies it into the scene when none is
// there yet. Work handed to it from any thread runs on the main thread at the start of a
// frame (through the world's own queue). It survives scene loads; a second copy removes
// itself.
class MainThreadDispatcherHost : public eng::Component {
public:
    static inline const std::string kResourceName = "MainThreadDispatcher";

    void Awake() override;
    void Enqueue(std::function<void()> work);

    static void Reflect(eng::TypeBuilder<MainThreadDispatcherHost>& t);
};

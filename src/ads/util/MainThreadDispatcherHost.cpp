/*
 * Gives the world's dispatcher queue an object in the scene; work goes straight to that queue, so
 * nothing pending is lost with a removed copy.
 */
#include "ads/util/MainThreadDispatcherHost.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

void MainThreadDispatcherHost::Awake() {
    for (MainThreadDispatcherHost* other :
         world().FindObjectsOfType<MainThreadDispatcherHost>(true)) {
        if (other != this) {
            world().Destroy(&gameObject());
            return;
        }
    }
    // Reached only when no other host was found.
    world().DontDestroyOnLoad(&gameObject());
}

void MainThreadDispatcherHost::Enqueue(std::function<void()> work) {
    world().dispatcher().Post(std::move(work));
}

void MainThreadDispatcherHost::Reflect(eng::TypeBuilder<MainThreadDispatcherHost>&) {}

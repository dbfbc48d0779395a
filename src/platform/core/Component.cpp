/*
 * Forwards a component's requests through its object to the world, which keeps the timed tasks and
 * is told of changes to the enabled flag. gameObject_ is null until GameObject::AddComponent sets
 * it, so a component's constructor must not start tasks or ask for the world.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace eng {

World& Component::world() const {
    return gameObject_->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Set before the world is told, so whatever runs in response already reads the new state.
    enabled_ = enabled;
    world().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy() && !gameObject_->destroyed();
}

TaskHandle Component::StartCoroutine(Task task) {
    return world().tasks().Start(this, std::move(task));
}

void Component::StopCoroutine(TaskHandle handle) {
    world().tasks().Stop(handle);
}

void Component::StopAllCoroutines() {
    world().tasks().StopAll(this);
}

TaskHandle Component::Invoke(std::function<void()> call, double seconds) {
    return world().tasks().Invoke(this, seconds, std::move(call), false);
}

TaskHandle Component::InvokeRealtime(std::function<void()> call, double seconds) {
    return world().tasks().Invoke(this, seconds, std::move(call), true);
}

void Component::CancelInvoke(TaskHandle handle) {
    world().tasks().Stop(handle);
}

}  // namespace eng

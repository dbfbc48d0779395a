#pragma once

#include <string>

#include "platform/core/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/time/Task.h"

namespace eng {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace eng

// An event relay for scene builders: runs callback lists set in the document on the
// object's lifecycle, on two timers (game time), when a collider with the wanted tag enters
// or leaves the object's trigger volume, and at the end of an animation.
class CustomEvents : public eng::Component {
public:
    bool DisableOrNot = false;  // hide this object TimeToDisable seconds after start
    float TimeToDisable = 5.0f;
    float DelayEventTime = 5.0f;  // EventAfterTime runs this long after start
    std::string TriggerTagToDetect = "Player";

    eng::CallbackList OnCreatedEvent;
    eng::CallbackList OnBeginEvent;
    eng::CallbackList OnShownEvent;
    eng::CallbackList OnHiddenEvent;
    eng::CallbackList OnRemovedEvent;
    eng::CallbackList OnZoneEnterEvent;
    eng::CallbackList EventAfterTime;
    eng::CallbackList OnZoneExitEvent;
    eng::CallbackList onAnimationEndEvent;

    void Awake() override;
    void OnEnable() override;
    // Begin, then the after-time task, then (with DisableOrNot) the disable task: when both
    // fall due together the event runs before the object is hidden.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    // Placed at the end of an animation clip.
    void AnimationEndEvent();

    static void Reflect(eng::TypeBuilder<CustomEvents>& t);

private:
    eng::Task RunAfterTime(double seconds);
    eng::Task DisableAfter(double seconds);
};

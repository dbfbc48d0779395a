/*
 * Turns engine callbacks into runs of callback lists: creation, enabling, start, hiding and
 * removal each invoke their own list, and contacts do so after a tag check. Start also launches
 * the timed work, one coroutine for the delayed list and an optional one that deactivates the
 * object. Reflect exposes the settings, the lists and the animation hook under string names.
 */
#include "flow/CustomEvents.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/TypeRegistry.h"

void CustomEvents::Awake() {
    OnCreatedEvent.Invoke();
}

void CustomEvents::OnEnable() {
    OnShownEvent.Invoke();
}

void CustomEvents::Start() {
    OnBeginEvent.Invoke();
    // The delay is passed by value, so changing DelayEventTime after start doesn't move a wait
    // already running. The same holds for TimeToDisable, and DisableOrNot is read just this once.
    StartCoroutine(RunAfterTime(DelayEventTime));
    if (DisableOrNot)
        StartCoroutine(DisableAfter(TimeToDisable));
}

void CustomEvents::OnDisable() {
    OnHiddenEvent.Invoke();
}

void CustomEvents::OnDestroy() {
    OnRemovedEvent.Invoke();
}

void CustomEvents::OnTriggerEnter(eng::Collider& other) {
    // The tag is compared at each contact, so a new TriggerTagToDetect applies from the next one;
    // other colliders are ignored.
    if (other.gameObject().CompareTag(TriggerTagToDetect))
        OnZoneEnterEvent.Invoke();
}

void CustomEvents::OnTriggerExit(eng::Collider& other) {
    if (other.gameObject().CompareTag(TriggerTagToDetect))
        OnZoneExitEvent.Invoke();
}

void CustomEvents::AnimationEndEvent() {
    onAnimationEndEvent.Invoke();
}

eng::Task CustomEvents::RunAfterTime(double seconds) {
    co_await eng::WaitForSeconds(seconds);
    EventAfterTime.Invoke();
}

eng::Task CustomEvents::DisableAfter(double seconds) {
    co_await eng::WaitForSeconds(seconds);
    gameObject().SetActive(false);
}

void CustomEvents::Reflect(eng::TypeBuilder<CustomEvents>& t) {
    t.Field("DisableOrNot", &CustomEvents::DisableOrNot)
        .Field("TimeToDisable", &CustomEvents::TimeToDisable)
        .Field("DelayEventTime", &CustomEvents::DelayEventTime)
        .Field("TriggerTagToDetect", &CustomEvents::TriggerTagToDetect)
        .Field("OnCreatedEvent", &CustomEvents::OnCreatedEvent)
        .Field("OnBeginEvent", &CustomEvents::OnBeginEvent)
        .Field("OnShownEvent", &CustomEvents::OnShownEvent)
        .Field("OnHiddenEvent", &CustomEvents::OnHiddenEvent)
        .Field("OnRemovedEvent", &CustomEvents::OnRemovedEvent)
        .Field("OnZoneEnterEvent", &CustomEvents::OnZoneEnterEvent)
        .Field("EventAfterTime", &CustomEvents::EventAfterTime)
        .Field("OnZoneExitEvent", &CustomEvents::OnZoneExitEvent)
        .Field("onAnimationEndEvent", &CustomEvents::onAnimationEndEvent)
        .Method("AnimationEndEvent", &CustomEvents::AnimationEndEvent);
}

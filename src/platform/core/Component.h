#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Ref.h"
#include "platform/time/Task.h"

namespace eng {

class GameObject;
class World;
class Collider;
template <class T>
class TypeBuilder;

// Behaviour attached to a scene object. The world calls the hooks below; each may change
// the world (create, show, hide or remove objects, start tasks, load a scene) because
// removals and scene loads are queued and applied between frames.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object shown (it and all its parents active).
    bool isActiveAndEnabled() const;
    // OnEnable delivered and OnDisable not yet: enabled on a shown object that is not being
    // built. Cheaper than isActiveAndEnabled (no walk up the parents), but it stays true for
    // an object queued for removal until the removal is applied.
    bool isLive() const { return live_; }

    // --- Lifecycle hooks ---------------------------------------------------------------
    // Created: once, when the object is first active in the scene (at creation for objects
    // created active, after the whole document is built for scene and template objects).
    // Claim statics, find siblings, remove a duplicate of a survivor here.
    virtual void Awake() {}
    // Enabled: each time the component becomes enabled on a shown object, including right
    // after Awake for objects created shown.
    virtual void OnEnable() {}
    // Start: once, before the component's first Update: at the beginning of the first frame
    // in which it is enabled and shown; for the objects of a scene being loaded (and those
    // they create as they start), as soon as the load is applied, so a scene is ready when
    // the frame that loads it ends. All objects of the scene exist by then.
    virtual void Start() {}
    // Per frame: once a frame while enabled and shown, in object creation order.
    virtual void Update() {}
    // Disabled: the component stops being enabled-and-shown (hidden, disabled or removed).
    // The object's timed tasks stop at this point.
    virtual void OnDisable() {}
    // Destroyed: the object is being removed (after OnDisable). Release statics here.
    virtual void OnDestroy() {}
    // Focus and pause: the window gained/lost focus, the application was paused/resumed.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Trigger contacts: reported by the physics step at the start of a frame, to every
    // component of both objects involved. `other` is the collider of the other object.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // --- Timed tasks and delayed calls (owned by this component) ------------------------
    TaskHandle StartCoroutine(Task task);
    void StopCoroutine(TaskHandle handle);
    void StopAllCoroutines();
    // Calls `call` after `seconds` of game time (frozen while the time scale is 0).
    TaskHandle Invoke(std::function<void()> call, double seconds);
    TaskHandle InvokeRealtime(std::function<void()> call, double seconds);
    void CancelInvoke(TaskHandle handle);

private:
    friend class GameObject;
    friend class World;
    friend class Physics;
    friend class ComponentIndex;
    // Creation order: its object's, then its place on the object.
    struct Order {
        std::uint64_t object = 0;
        std::uint32_t slot = 0;
        auto operator<=>(const Order&) const = default;
    };
    GameObject* gameObject_ = nullptr;
    Order order_;
    bool updates_ = true;       // has an Update of its own: the world skips the empty one
    bool handlesFocus_ = true;  // likewise for OnApplicationFocus and OnApplicationPause
    bool handlesPause_ = true;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
};

// A component type that keeps the base class's empty Update (true only when that is sure:
// an Update the type hides or overloads counts as its own).
template <class T>
concept KeepsBaseUpdate = requires {
    &T::Update;
}
&&std::is_same_v<decltype(&T::Update), void (Component::*)()>;

// Likewise for the focus and pause handlers.
template <class T>
concept KeepsBaseFocus = requires {
    &T::OnApplicationFocus;
}
&&std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>;
template <class T>
concept KeepsBasePause = requires {
    &T::OnApplicationPause;
}
&&std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>;

// The hooks a component type has of its own; the world calls only those. Each is true
// unless the type surely keeps the base class's empty one.
struct OwnHooks {
    bool update = true;
    bool focus = true;
    bool pause = true;

    template <class T>
    static constexpr OwnHooks Of() {
        return {!KeepsBaseUpdate<T>, !KeepsBaseFocus<T>, !KeepsBasePause<T>};
    }
};

}  // namespace eng

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {

class World;

// A scene object: name, tag, active flag, a 2D transform relative to its parent, children
// and components. Created and removed only through the World.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    // Shown/hidden. An object is active in the hierarchy when it and all its parents are.
    void SetActive(bool active);
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return shown_; }
    // Queued for removal at the end of this frame (or later, for delayed removal), itself
    // or with a parent: the children of a removed object take no part in the frame either.
    bool destroyed() const {
        // Asked of many objects every frame, while few frames have anything queued at all.
        if (*markedInWorld_ == 0)
            return false;
        for (const GameObject* o = this; o; o = o->parent_) {
            if (o->destroyed_)
                return true;
        }
        return false;
    }

    // Hierarchy. Children keep their local transform when re-parented.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent);
    GameObject* root();
    // Finds a descendant by name (depth first), or a path "A/B/C" of child names.
    GameObject* FindChild(const std::string& nameOrPath) const;
    std::string Path() const;

    // Transform: local to the parent, or in the world. The world transform is worked out
    // when asked for and kept until this object or one above it moves or changes parent.
    Vec2 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    void SetLocalPosition(Vec2 p) {
        localPosition_ = p;
        ForgetWorldTransform();
    }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        ForgetWorldTransform();
    }
    Vec2 position() const {
        if (!worldKnown_)
            WorkOutWorldTransform();
        return worldPosition_;
    }
    float rotation() const {
        if (!worldKnown_)
            WorkOutWorldTransform();
        return worldRotation_;
    }
    void SetPosition(Vec2 worldPosition);
    void SetRotation(float worldDegrees);
    void SetPlacement(const Placement& p) {
        SetPosition(p.position);
        SetRotation(p.rotation);
    }
    Placement placement() const { return {position(), rotation()}; }
    // The direction the object faces (rotation 0 faces +y).
    Vec2 Forward() const { return Rotate({0.0f, 1.0f}, rotation()); }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c), OwnHooks::Of<T>());
        return raw;
    }
    // `hooks`: which of the hooks the world calls are the component type's own (see
    // OwnHooks); the others are the base's empty ones, which the world skips.
    Component* AddComponent(std::unique_ptr<Component> component, OwnHooks hooks = {});
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>())
            return t;
        for (GameObject* child : children_) {
            if (!includeInactive && !child->activeSelf())
                continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent()) {
            if (auto* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        for (GameObject* child : children_) {
            if (includeInactive || child->activeSelf())
                child->GetComponentsInChildren(out, includeInactive);
        }
    }

private:
    friend class World;
    friend class ComponentIndex;
    void RemoveChild(GameObject* child);
    void MarkDestroyed();
    void WorkOutWorldTransform() const;
    // Drops the kept world transform of this object and of everything below it.
    void ForgetWorldTransform();
    // Works shown_ out again from active_ and the parent's, for this object and below it.
    void RefreshShown();

    World& world_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    // Active here and in every parent: asked of many objects each frame, so kept up to date
    // whenever an active flag or a parent changes rather than walked up to the root.
    bool shown_ = true;
    bool destroyed_ = false;
    std::size_t* markedInWorld_;  // the world's count of objects marked destroyed_
    bool persistent_ = false;     // survives scene loads (set on roots)
    bool dormant_ = false;        // being built from a document: no hooks yet
    bool removing_ = false;       // being removed by the world right now
    std::uint64_t serial_ = 0;    // creation order among the world's objects
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec2 localPosition_;
    float localRotation_ = 0.0f;
    // Kept world transform; known here implies known for the parent too.
    mutable Vec2 worldPosition_;
    mutable float worldRotation_ = 0.0f;
    mutable bool worldKnown_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng

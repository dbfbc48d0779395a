/*
 * Keeps a scene object's place in the tree and two values derived from it, the shown flag and the
 * world transform. The shown flag is pushed down to the children at once when an active flag or a
 * parent changes, while the world transform is only forgotten and worked out at the next read. The
 * world is told afterwards, and only if visibility really changed.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace eng {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), markedInWorld_(&world.markedDestroyed_) {}

void GameObject::SetName(std::string name) {
    if (removing_) {
        name_ = std::move(name);
        return;
    }
    // RemoveName gets only the object, so it has to run while name_ still holds the old name.
    world_.RemoveName(this);
    name_ = std::move(name);
    world_.AddName(this);
}

GameObject::~GameObject() {
    if (destroyed_)
        --*markedInWorld_;
}

void GameObject::MarkDestroyed() {
    // Counts an object once however often it is marked; the destructor takes that one back.
    // destroyed() relies on the count being zero when nothing is marked.
    if (destroyed_)
        return;
    destroyed_ = true;
    ++*markedInWorld_;
}

void GameObject::SetActive(bool active) {
    if (active_ == active)
        return;
    const bool wasShown = activeInHierarchy();
    active_ = active;
    RefreshShown();
    // Activating an object under a hidden parent changes active_ but not shown_, so the world
    // hears nothing until the parent is shown.
    if (wasShown != activeInHierarchy())
        world_.OnActiveChanged(this, activeInHierarchy());
}

void GameObject::RefreshShown() {
    const bool shown = active_ && (!parent_ || parent_->shown_);
    if (shown == shown_)
        return;  // what lies below depends on this flag alone, so it stands too
    shown_ = shown;
    for (GameObject* child : children_)
        child->RefreshShown();
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_)
        return;
    const bool wasShown = activeInHierarchy();
    if (parent_)
        parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    // The local transform stays, so the world one changes: local (1, 0) moved under an unrotated
    // parent at (5, 0) lands at (6, 0).
    ForgetWorldTransform();
    RefreshShown();
    if (wasShown != activeInHierarchy())
        world_.OnActiveChanged(this, activeInHierarchy());
}

void GameObject::RemoveChild(GameObject* child) {
    std::erase(children_, child);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

GameObject* GameObject::FindChild(const std::string& nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        const std::string head = nameOrPath.substr(0, slash);
        for (GameObject* c : children_) {
            if (c->name_ == head) {
                // Siblings may share a name: for "A/B" with two children called A, a first one
                // without B does not end the search.
                if (GameObject* found = c->FindChild(nameOrPath.substr(slash + 1)))
                    return found;
            }
        }
        return nullptr;
    }
    // Direct children are all tried before going deeper, so a near match wins over a deeper one
    // under an earlier sibling.
    for (GameObject* c : children_) {
        if (c->name_ == nameOrPath)
            return c;
    }
    for (GameObject* c : children_) {
        if (GameObject* found = c->FindChild(nameOrPath))
            return found;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::WorkOutWorldTransform() const {
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
    } else {
        // Asking the parent works out its transform first, which keeps the rule that a known
        // object has a known parent. ForgetWorldTransform needs that rule to stop early.
        const Vec2 parentPosition = parent_->position();
        const float parentRotation = parent_->rotation();
        worldPosition_ = parentPosition + Rotate(localPosition_, parentRotation);
        // Angles are added without wrapping: 350 and 20 give 370.
        worldRotation_ = parentRotation + localRotation_;
    }
    worldKnown_ = true;
}

void GameObject::ForgetWorldTransform() {
    // A forgotten object's children are forgotten already (they are known only below a
    // known parent), so the walk stops there.
    if (!worldKnown_)
        return;
    worldKnown_ = false;
    for (GameObject* child : children_)
        child->ForgetWorldTransform();
}

void GameObject::SetPosition(Vec2 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(Rotate(p - parent_->position(), -parent_->rotation()));
}

void GameObject::SetRotation(float degrees) {
    SetLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, OwnHooks hooks) {
    Component* raw = component.get();
    raw->updates_ = hooks.update;
    raw->handlesFocus_ = hooks.focus;
    raw->handlesPause_ = hooks.pause;
    raw->gameObject_ = this;
    // The slot is the size before the push, so the first component gets 0. Order and hook flags
    // must be set before the world is told, because ComponentIndex sorts and files by them.
    raw->order_ = {serial_, static_cast<std::uint32_t>(components_.size())};
    components_.push_back(std::move(component));
    world_.OnComponentAdded(raw);
    return raw;
}

}  // namespace eng

#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"

namespace eng {

// The world's components by the type asked for, each list in creation order (the order of
// their objects' creation, then their order on the object), so that finding the components
// of a type walks only those instead of casting every component of the world. A type's list
// is made the first time the type is asked for and is kept up to date from then on as
// components are added and objects removed. Whether a component's object is shown is for
// the caller to test: that changes with every SetActive and costs nothing to read.
class ComponentIndex {
public:
    ComponentIndex();
    ~ComponentIndex();
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    // The components that are a T (or derive from it).
    template <class T>
    const std::vector<Component*>& Of() {
        static_assert(std::is_base_of_v<Component, T>, "the index holds components only");
        const size_t slot = TypeSlot<T>();
        if (slot >= lists_.size())
            lists_.resize(slot + 1);
        if (!lists_[slot])
            lists_[slot] = MakeList(slot, &Is<T>);
        return lists_[slot]->components;
    }

    // The components whose type has a focus (pause) handler of its own, in creation order:
    // the only ones the world tells of focus (pause) changes.
    const std::vector<Component*>& FocusHandlers() const { return focusHandlers_; }
    const std::vector<Component*>& PauseHandlers() const { return pauseHandlers_; }

    // A component just added to its object.
    void Add(Component* component);
    // Forgets the components of objects being removed (GameObject::removing_).
    void RemoveRemoved();

    // Keeps `list` in creation order; these are shared with the world's list of updaters.
    static void InsertInOrder(std::vector<Component*>& list, Component* component);
    static void Erase(std::vector<Component*>& list, Component* component);
    static void EraseRemoved(std::vector<Component*>& list);

private:
    using Test = bool (*)(const Component*);
    struct List {
        Test test;
        std::vector<Component*> components;
    };

    template <class T>
    static bool Is(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    static size_t NextSlot();
    template <class T>
    static size_t TypeSlot() {
        static const size_t slot = NextSlot();
        return slot;
    }
    std::unique_ptr<List> MakeList(size_t slot, Test test);
    // Whether a component of a class belongs in the list of `slot`: `member` is what is known
    // of its class (MembershipOf), tested once per class and slot.
    std::vector<signed char>& MembershipOf(const Component* c);
    static bool IsMember(std::vector<signed char>& member, size_t slot, const List& list,
                         const Component* c);

    std::vector<Component*> all_;  // every component, in creation order
    std::vector<Component*> focusHandlers_;
    std::vector<Component*> pauseHandlers_;
    std::vector<std::unique_ptr<List>> lists_;  // by type slot; null until asked for
    // By a component's class: for each slot, whether it is in that list (1), not (-1) or
    // not tested yet (0).
    std::unordered_map<const std::type_info*, std::vector<signed char>> membership_;
};

}  // namespace eng

#include "platform/core/ComponentIndex.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "platform/core/GameObject.h"

namespace eng {
ComponentIndex::ComponentIndex() = default;
ComponentIndex::~ComponentIndex() = default;

size_t ComponentIndex::NextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

std::unique_ptr<ComponentIndex::List> ComponentIndex::MakeList(size_t slot, Test test) {
    auto list = std::make_unique<List>();
    list->test = test;
    // A new world asks for each type once, over hundreds of components of a few dozen
    // classes: the test runs once per class here too.
    for (Component* c : all_) {
        if (IsMember(MembershipOf(c), slot, *list, c))
            list->components.push_back(c);
    }
    return list;
}

void ComponentIndex::Add(Component* c) {
    InsertInOrder(all_, c);
    if (c->handlesFocus_)
        InsertInOrder(focusHandlers_, c);
    if (c->handlesPause_)
        InsertInOrder(pauseHandlers_, c);
    std::vector<signed char>& member = MembershipOf(c);
    for (size_t slot = 0; slot < lists_.size(); ++slot) {
        const auto& list = lists_[slot];
        if (list && IsMember(member, slot, *list, c))
            InsertInOrder(list->components, c);
    }
}

std::vector<signed char>& ComponentIndex::MembershipOf(const Component* c) {
    std::vector<signed char>& member = membership_[&typeid(*c)];
    if (member.size() < lists_.size())
        member.resize(lists_.size(), 0);
    return member;
}

bool ComponentIndex::IsMember(std::vector<signed char>& member, size_t slot, const List& list,
                              const Component* c) {
    // Whether a component is a T depends on its class alone: each list's test runs once per
    // class, not once per component (a scene load adds thousands).
    if (member.size() <= slot)
        member.resize(slot + 1, 0);
    if (member[slot] == 0)
        member[slot] = list.test(c) ? 1 : -1;
    return member[slot] > 0;
}

void ComponentIndex::RemoveRemoved() {
    EraseRemoved(all_);
    EraseRemoved(focusHandlers_);
    EraseRemoved(pauseHandlers_);
    for (const auto& list : lists_) {
        if (list)
            EraseRemoved(list->components);
    }
}

void ComponentIndex::InsertInOrder(std::vector<Component*>& list, Component* c) {
    // Nearly always the newest component of all: it goes at the end.
    if (list.empty() || list.back()->order_ < c->order_) {
        list.push_back(c);
        return;
    }
    const auto at = std::lower_bound(
        list.begin(), list.end(), c,
        [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    if (at == list.end() || *at != c)
        list.insert(at, c);
}

void ComponentIndex::Erase(std::vector<Component*>& list, Component* c) {
    const auto at = std::lower_bound(
        list.begin(), list.end(), c,
        [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    if (at != list.end() && *at == c)
        list.erase(at);
}

void ComponentIndex::EraseRemoved(std::vector<Component*>& list) {
    std::erase_if(list, [](const Component* c) { return c->gameObject_->removing_; });
}

}  // namespace eng

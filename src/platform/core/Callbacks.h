#pragma once

#include <functional>
#include <vector>

namespace eng {

// A callback list as set in a scene document (bound to a component's method by name) or
// added by code. Invoke runs every entry in order; Args are what the sender passes
// (a toggle passes its new state).
template <class... Args>
class Callbacks {
public:
    using Fn = std::function<void(Args...)>;

    void Add(Fn fn) { entries_.push_back(std::move(fn)); }
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    void Invoke(Args... args) const {
        // Copy: a callback may change the list (or remove its owner).
        const auto entries = entries_;
        for (const auto& fn : entries)
            fn(args...);
    }

private:
    std::vector<Fn> entries_;
};

using CallbackList = Callbacks<>;

}  // namespace eng

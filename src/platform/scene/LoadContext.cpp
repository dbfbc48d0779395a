/*
 * Tracks one document load: the current place for errors, the objects by name, and the work put
 * off until later. Objects must be added before RunDeferred, because the lookups made by that work
 * see only what AddObject recorded. Duplicate names are accepted and fail only when a reference
 * matches several objects.
 */
#include "platform/scene/LoadContext.h"

#include <charconv>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/scene/DocumentError.h"

namespace eng {

void LoadContext::Fail(const std::string& what) const {
    throw DocumentError(file_, place_, what);
}

void LoadContext::AppendIndex(std::size_t index) {
    // A 64-bit index has at most 20 digits, and to_chars adds no terminator.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), index).ptr;
    place_.append(digits, end);
}

void LoadContext::AddObject(GameObject* o) {
    byName_[o->name()].push_back(o);
    objects_.push_back(o);
}

GameObject* LoadContext::ResolveObject(const std::string& ref) const {
    const auto slash = ref.find('/');
    const std::string head = slash == std::string::npos ? ref : ref.substr(0, slash);
    auto it = byName_.find(head);
    if (it == byName_.end() || it->second.empty())
        Fail("no object named '" + head + "'");
    std::vector<GameObject*> matches;
    for (GameObject* o : it->second) {
        // For "Panel/Close", objects named Panel without such a child drop out, so two Panels are
        // no conflict if one has a Close.
        if (slash == std::string::npos) {
            matches.push_back(o);
        } else if (GameObject* found = o->FindChild(ref.substr(slash + 1))) {
            matches.push_back(found);
        }
    }
    if (matches.empty())
        Fail("no object at path '" + ref + "'");
    if (matches.size() > 1)
        Fail("object name '" + ref + "' is ambiguous (" + std::to_string(matches.size()) +
             " objects); use a path such as Parent/" + head);
    return matches.front();
}

void LoadContext::Defer(std::function<void()> work) {
    deferred_.emplace_back(file_, place_, std::move(work));
}

void LoadContext::RunDeferred() {
    const std::string file = file_;
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Makes a failure name where the reference was written.
        file_ = std::get<0>(deferred_[i]);
        place_ = std::get<1>(deferred_[i]);
        std::get<2>(deferred_[i])();
    }
    file_ = file;
    deferred_.clear();
}

}  // namespace eng

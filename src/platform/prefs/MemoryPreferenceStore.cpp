/*
 * Keeps the values in a hash map of variants and gives write groups an undo record. Set and
 * DeleteKey are the two ways a caller changes the map, and both first call RememberBeforeWrite,
 * which notes the old value while a group is open. The outermost commit forgets those notes or, if
 * an inner scope abandoned the group, plays them back through RestoreRemembered.
 */
#include "platform/prefs/MemoryPreferenceStore.h"

#include <utility>

namespace eng {

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    // get_if gives null when the variant holds another type, so a stored float 2.0 read as an int
    // yields the default and is not converted.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryPreferenceStore::GetString(const std::string& key,
                                             const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
    Set(key, value);
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void MemoryPreferenceStore::Set(const std::string& key, Value value) {
    // This must come before the assignment, or the new value would be remembered as the old one.
    RememberBeforeWrite(key);
    values_.insert_or_assign(key, std::move(value));
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return values_.find(key) != values_.end();
}

std::optional<PreferenceStore::Type> MemoryPreferenceStore::TypeOf(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return TypeOfValue(it->second);
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    RememberBeforeWrite(key);
    values_.erase(key);
}

void MemoryPreferenceStore::BeginGroup() {
    // Only the step from depth 0 to 1 starts a new record; a nested begin keeps the notes and the
    // doomed mark of the group it joins.
    if (groupDepth_++ == 0) {
        groupDoomed_ = false;
        before_.clear();
    }
}

void MemoryPreferenceStore::CommitGroup() {
    // A commit without a begin does nothing, and an inner commit only lowers the depth.
    if (groupDepth_ == 0 || --groupDepth_ > 0)
        return;
    // This undoes what was written after an inner abandon; what came before it was already put
    // back at that moment.
    if (groupDoomed_)
        RestoreRemembered();
    groupDoomed_ = false;
    before_.clear();
}

void MemoryPreferenceStore::AbandonGroup() {
    if (groupDepth_ == 0)
        return;
    // Everything written since the outermost begin goes, at once; what the enclosing scopes
    // still write is dropped at their end.
    RestoreRemembered();
    // With the record empty, later writes in the enclosing scopes are remembered afresh, against
    // the restored values.
    before_.clear();
    // Abandoning at depth 2 leaves depth 1 and a doomed group; abandoning at depth 1 leaves depth
    // 0 and no mark.
    groupDoomed_ = --groupDepth_ > 0;
}

void MemoryPreferenceStore::RememberBeforeWrite(const std::string& key) {
    // Only the first write to a key counts: if it goes from 1 to 2 to 3 inside a group, the record
    // keeps 1.
    if (groupDepth_ == 0 || before_.count(key))
        return;
    auto it = values_.find(key);
    before_.emplace(key, it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
}

void MemoryPreferenceStore::RestoreRemembered() {
    // The values are moved out, so both callers clear before_ right afterwards. A key with no
    // remembered value did not exist before and is erased.
    for (auto& [key, value] : before_) {
        if (value)
            values_.insert_or_assign(key, std::move(*value));
        else
            values_.erase(key);
    }
}

PreferenceStore::Type MemoryPreferenceStore::TypeOfValue(const Value& value) {
    // The case numbers follow the order of the alternatives in Value (int, float, std::string);
    // reordering them there means changing this switch too.
    switch (value.index()) {
        case 0:
            return Type::Int;
        case 1:
            return Type::Float;
        default:
            return Type::String;
    }
}

}  // namespace eng

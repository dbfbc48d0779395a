#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/prefs/PreferenceStore.h"

namespace eng {

// A preference store that lives only as long as the object: for tests and headless runs,
// and as the fallback when no file can be opened. A key holds one typed value; reading it
// as another type gives the caller's default. It is also the read cache of
// SqlitePreferenceStore, whose write groups it keeps: inside a group it remembers the value
// each key had before the group's first write to it, so abandoning puts those back.
// Not thread-safe: use it from the main thread.
class MemoryPreferenceStore : public PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key,
                          const std::string& defaultValue = "") const override;

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) const override;
    std::optional<Type> TypeOf(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;

    void BeginGroup() override;
    void CommitGroup() override;
    void AbandonGroup() override;
    // How many groups are open (nested ones counted), and whether the open group has been
    // abandoned by an inner scope, so that its end drops everything written in it.
    int groupDepth() const { return groupDepth_; }
    bool groupDoomed() const { return groupDoomed_; }

    // Stores a value of whatever type it holds, replacing the key's old value.
    void Set(const std::string& key, Value value);
    // The number of keys held.
    std::size_t size() const { return values_.size(); }

    static Type TypeOfValue(const Value& value);

private:
    void RememberBeforeWrite(const std::string& key);
    void RestoreRemembered();

    std::unordered_map<std::string, Value> values_;
    int groupDepth_ = 0;
    bool groupDoomed_ = false;
    // Inside a group: each key written, with its value before the group (none: absent).
    std::unordered_map<std::string, std::optional<Value>> before_;
};

}  // namespace eng

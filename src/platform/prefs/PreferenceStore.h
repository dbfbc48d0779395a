#pragma once

#include <memory>
#include <optional>
#include <string>

namespace eng {

// Key-value store of integers, floats and texts that outlives the process.
// Every write outside a write group is committed at once; Save() exists for callers that
// expect it and has nothing left to do. A key holds one value of one type; writing another
// type replaces it. Reading an absent key, or a key that holds another type, gives the
// caller's default. Keys and string values may be any bytes. Implementations:
// MemoryPreferenceStore (tests, fallback) and SqlitePreferenceStore (the desktop game's file).
class PreferenceStore {
public:
    enum class Type { Int, Float, String };

    virtual ~PreferenceStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key,
                                  const std::string& defaultValue = "") const = 0;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    // The type of the value stored under key, or nothing when the key is absent.
    virtual std::optional<Type> TypeOf(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void Save() {}

    // Write groups (see PrefsTransaction): nested begins join the outermost group, whose
    // commit makes every write inside it durable at once; abandoning drops them all.
    virtual void BeginGroup() {}
    virtual void CommitGroup() {}
    virtual void AbandonGroup() {}

    // Saving: empty while every write is stored, else what the last failed save said; it is
    // cleared once a later save stores everything that had failed. FailedSaves counts the
    // failures of the store's life, so a run can tell it lost progress at some moment.
    virtual std::string SaveFailure() const { return {}; }
    virtual int FailedSaves() const { return 0; }
};

}  // namespace eng

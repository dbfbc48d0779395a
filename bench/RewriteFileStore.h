#pragma once

#include <map>
#include <string>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"

// The comparison for the preference store's write cost: a store that keeps its values in
// memory and saves by rewriting its whole file in place on every write, as an engine's own
// preferences file does (truncate, write, close; no fsync). It is the cheaper of the two
// usual ways: writing a fresh file and renaming it over costs about 1.8 ms a save on ext4,
// which forces the data out at the rename. A kill in the middle of a save can leave its file
// truncated. It only writes; nothing reads the file back.
class RewriteFileStore : public eng::PreferenceStore {
public:
    explicit RewriteFileStore(std::string path);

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
    void Save() override;

    // Whether every save so far reached the file.
    bool ok() const { return ok_; }

private:
    void Write(const std::string& key, eng::MemoryPreferenceStore::Value value);

    std::string path_;
    std::map<std::string, eng::MemoryPreferenceStore::Value> values_;
    std::string text_;  // the file's next contents, reused between saves
    bool ok_ = true;
};

/*
 * Wraps a preference store so that tests can check the order and grouping of writes while the data
 * still reaches the inner store. Reads are forwarded without leaving an event. Writes, deletions
 * and group marks are noted first and forwarded second, so an event shows that a call was made,
 * not that it succeeded.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

// A store that passes everything to another one and writes down, in order, each write
// ("MyWallet=2500", "delete Key") and each group mark ("begin", "commit", "abandon"), so a
// test sees which writes one player action grouped.
class RecordingPreferenceStore : public eng::PreferenceStore {
public:
    // Kept by reference: the inner store must outlive this object.
    explicit RecordingPreferenceStore(eng::PreferenceStore& inner) : inner_(inner) {}

    // Grows until the test clears it; nothing in this class does.
    std::vector<std::string> events;

    int GetInt(const std::string& key, int defaultValue = 0) const override {
        return inner_.GetInt(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override {
        return inner_.GetFloat(key, defaultValue);
    }
    std::string GetString(const std::string& key,
                          const std::string& defaultValue = "") const override {
        return inner_.GetString(key, defaultValue);
    }

    void SetInt(const std::string& key, int value) override {
        events.push_back(key + "=" + std::to_string(value));
        inner_.SetInt(key, value);
    }
    void SetFloat(const std::string& key, float value) override {
        // std::to_string gives six decimals, so 0.5 is noted as "Key=0.500000".
        events.push_back(key + "=" + std::to_string(value));
        inner_.SetFloat(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        // Text is noted without quotes, so the string "5" and the integer 5 leave the same event.
        events.push_back(key + "=" + value);
        inner_.SetString(key, value);
    }

    bool HasKey(const std::string& key) const override { return inner_.HasKey(key); }
    std::optional<Type> TypeOf(const std::string& key) const override { return inner_.TypeOf(key); }
    void DeleteKey(const std::string& key) override {
        events.push_back("delete " + key);
        inner_.DeleteKey(key);
    }

    void BeginGroup() override {
        events.push_back("begin");
        inner_.BeginGroup();
    }
    void CommitGroup() override {
        events.push_back("commit");
        inner_.CommitGroup();
    }
    void AbandonGroup() override {
        events.push_back("abandon");
        inner_.AbandonGroup();
    }

private:
    eng::PreferenceStore& inner_;
};

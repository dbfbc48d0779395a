#pragma once

#include <string>

namespace eng {

class PreferenceStore;

// Static access to the run's preference store, for static helpers of the game. Reads
// without a store return the default; writes without one are dropped.
class PlayerPrefs {
public:
    static void SetStore(PreferenceStore* store);
    static PreferenceStore* Store();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void Save();
};

}  // namespace eng

#include "app/session/DesktopPreferences.h"

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferencePaths.h"
#include "platform/prefs/SqlitePreferenceStore.h"

DesktopPreferences DesktopPreferences::Open(const std::string& path) {
    DesktopPreferences out;
    out.path = path.empty() ? eng::DefaultPreferencePath() : path;
    std::string message;
    if (auto store = eng::SqlitePreferenceStore::Open(out.path, &message, &out.foreign)) {
        out.store = std::move(store);
        // A damaged file moved aside has already been reported by the store.
        out.message = message;
        return out;
    }
    if (out.foreign) {
        out.message = "dealer: " + message;
        return out;
    }
    out.store = std::make_unique<eng::MemoryPreferenceStore>();
    out.inMemory = true;
    // The store has logged the reason; this line says what it means for the player.
    out.message = "dealer: cannot open the preference store " + out.path +
                  "; this run keeps its progress in memory only and forgets it on exit";
    eng::Log::Warning(out.message);
    return out;
}

DesktopPreferences DesktopPreferences::Memory() {
    DesktopPreferences out;
    out.store = std::make_unique<eng::MemoryPreferenceStore>();
    out.inMemory = true;
    return out;
}

#pragma once

#include <memory>
#include <string>

#include "platform/prefs/PreferenceStore.h"

// The preference store of a desktop run: the SQLite file at the given path (or the
// default path), else, when it cannot be opened, a store in memory that this run alone
// keeps (and a line saying so); none when the file is another program's database.
struct DesktopPreferences {
    std::unique_ptr<eng::PreferenceStore> store;
    std::string path;       // the file asked for
    bool inMemory = false;  // the file could not be opened
    // The file is another program's database: no store at all, the run must not start.
    bool foreign = false;
    std::string message;  // what was said about it, empty on a clean open

    // `path` empty: the default path.
    static DesktopPreferences Open(const std::string& path);
    // A store in memory only, for runs that must not change the player's file.
    static DesktopPreferences Memory();
};

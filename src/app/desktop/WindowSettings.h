#pragma once

#include <string>

// The desktop window as the player left it: size (of the window when not full screen) and
// whether it was full screen. Kept as a small JSON file beside the preference store.
struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    static constexpr int kMinWidth = 320;
    static constexpr int kMinHeight = 200;

    // "<folder of the preference file>/window.json".
    static std::string PathBeside(const std::string& preferencePath);
    // The saved settings; defaults for a missing or unreadable file, sizes kept in range.
    static WindowSettings Load(const std::string& path);
    // False (reason in *error) when it cannot be written; the folder is created as needed.
    bool Save(const std::string& path, std::string* error) const;
};

/*
 * Reads and writes the window's size and full-screen state as JSON. Load starts from the defaults
 * and replaces each value only when its entry has the right type, so one bad entry does not cost
 * the others. Save writes a temporary file first and then puts it in place of the old one.
 */
#include "app/desktop/WindowSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/scene/DocumentError.h"
#include "platform/scene/OutsideFile.h"

namespace {
constexpr int kMaxSide = 16384;
}  // namespace

std::string WindowSettings::PathBeside(const std::string& preferencePath) {
    return (std::filesystem::path(preferencePath).parent_path() / "window.json").string();
}

WindowSettings WindowSettings::Load(const std::string& path) {
    WindowSettings s;
    std::string text;
    try {
        text = eng::OutsideFile::Read(path, 64 * 1024);
    } catch (const eng::DocumentError&) {
        return s;  // none yet, or not one we can use: the defaults
    }
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // falls to the defaults.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object())
        return s;
    // A stored width of 100 comes back as 320, and 20000 as 16384.
    if (j.contains("width") && j["width"].is_number_integer())
        s.width = std::clamp(j["width"].get<int>(), kMinWidth, kMaxSide);
    if (j.contains("height") && j["height"].is_number_integer())
        s.height = std::clamp(j["height"].get<int>(), kMinHeight, kMaxSide);
    if (j.contains("fullscreen") && j["fullscreen"].is_boolean())
        s.fullscreen = j["fullscreen"].get<bool>();
    return s;
}

bool WindowSettings::Save(const std::string& path, std::string* error) const {
    std::error_code ec;
    // Empty for a bare file name, where there is no folder to create.
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    const nlohmann::json j = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    // Written aside and renamed, so a crash mid-write never leaves half a file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::trunc);
        file << j.dump(2) << '\n';
        if (!file) {
            if (error)
                *error = "cannot write " + temp;
            return false;
        }
    }
    // The temporary file lies in the same folder, so the rename stays within one file system.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        if (error)
            *error = "cannot replace " + path + ": " + ec.message();
        // This overwrites ec, so the message above has to be built first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

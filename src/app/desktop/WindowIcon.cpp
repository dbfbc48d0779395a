/*
 * Finds the icon from the location of the running executable rather than the working directory, so
 * it does not matter where the game was started. Set resolves that location, lets FindBeside
 * choose a file, then loads it and hands it to SDL, stopping with a reason at the first step that
 * fails.
 */
#include "app/desktop/WindowIcon.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "app/headless/SdlHandles.h"

// Where the install puts the icon, relative to the folder of the executable.
#ifndef DEALER_INSTALLED_ICON
#define DEALER_INSTALLED_ICON "../share/icons/hicolor/256x256/apps/dealer.png"
#endif

std::string WindowIcon::FindBeside(const std::string& exeFolder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder(exeFolder);
    for (const fs::path& candidate : {folder / DEALER_INSTALLED_ICON, folder / "dealer.png"}) {
        // Passing an error code makes a missing or unreadable path count as false instead of
        // throwing.
        if (fs::is_regular_file(candidate, error))
            return candidate.lexically_normal().string();
    }
    return {};
}

bool WindowIcon::Set(SDL_Window* window, std::string* error) {
    std::error_code readError;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", readError);
    const std::string path = readError ? std::string() : FindBeside(exe.parent_path().string());
    if (path.empty()) {
        *error = "no icon beside " + (readError ? std::string("the program") : exe.string());
        return false;
    }
    const SurfaceHandle icon(IMG_Load(path.c_str()));
    if (!icon) {
        *error = "cannot read " + path + ": " + IMG_GetError();
        return false;
    }
    // SDL takes its own copy of the pixels, so the surface need not outlive this call.
    SDL_SetWindowIcon(window, icon.get());
    return true;
}

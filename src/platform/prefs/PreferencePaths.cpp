/*
 * Builds the path of the preference file from the environment, falling back step by step to the
 * home folder, the password database and the current folder. It only computes a string.
 */
#include "platform/prefs/PreferencePaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace eng {
namespace {

// Unset and empty variables both come back as an empty string, so callers need one test.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    // With no home to be found, the path becomes relative to the working directory.
    return ".";
}

}  // namespace

std::string DefaultPreferencePath() {
    std::filesystem::path dataHome(Environment("XDG_DATA_HOME"));
    if (dataHome.empty() || dataHome.is_relative()) {
        // With HOME as /home/user the result is /home/user/.local/share/dealer/prefs.sqlite.
        dataHome = std::filesystem::path(HomeFolder()) / ".local" / "share";
    }
    return (dataHome / "dealer" / "prefs.sqlite").string();
}

}  // namespace eng

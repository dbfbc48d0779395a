/*
 * Answers whether an application is installed by looking for its desktop entry in a list of data
 * folders. The list is built once, at construction, so later changes to the environment are not
 * seen, while the folders themselves are checked on each call.
 */
#include "platform/services/InstalledApps.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace eng {
namespace {
// The id becomes part of a path, so a slash or a leading dot is refused: "../x" cannot lead out of
// the applications folder.
bool SafeId(const std::string& id) {
    return !id.empty() && id.front() != '.' && std::all_of(id.begin(), id.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '.' || c == '_' || c == '-';
    });
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

XdgInstalledApps::XdgInstalledApps() : dirs_(DataDirsFromEnvironment()) {}

std::vector<std::string> XdgInstalledApps::DataDirsFromEnvironment() {
    std::vector<std::string> dirs;
    std::string home = Env("XDG_DATA_HOME");
    if (home.empty() && !Env("HOME").empty())
        home = Env("HOME") + "/.local/share";
    if (!home.empty())
        dirs.push_back(home);
    std::string shared = Env("XDG_DATA_DIRS");
    if (shared.empty())
        shared = "/usr/local/share:/usr/share";
    size_t start = 0;
    // Empty parts are skipped: "a::b" yields "a" and "b". The last part has no colon, so its end
    // is clamped to the text's size.
    while (start <= shared.size()) {
        const size_t end = std::min(shared.find(':', start), shared.size());
        if (end > start)
            dirs.push_back(shared.substr(start, end - start));
        start = end + 1;
    }
    return dirs;
}

bool XdgInstalledApps::IsInstalled(const std::string& appId) const {
    if (!SafeId(appId))
        return false;
    for (const std::string& dir : dirs_) {
        std::error_code ec;
        // With the error code overload, a missing or unreadable folder counts as not holding the
        // entry instead of throwing.
        if (std::filesystem::is_regular_file(dir + "/applications/" + appId + ".desktop", ec))
            return true;
    }
    return false;
}

}  // namespace eng

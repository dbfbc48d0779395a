#pragma once

#include <set>
#include <string>
#include <vector>

namespace eng {

// Which other applications are installed on this device, by application id. The cross
// promotion skips games the player already has.
class InstalledApps {
public:
    virtual ~InstalledApps() = default;
    // An empty id is never installed.
    virtual bool IsInstalled(const std::string& appId) const = 0;
    // Whether `apps` (null: a run that knows of no other apps) holds the id.
    static bool Has(const InstalledApps* apps, const std::string& appId) {
        return apps && !appId.empty() && apps->IsInstalled(appId);
    }
};

// The desktop: an application is installed when one of the data folders holds its entry
// applications/<id>.desktop (the folders of XDG_DATA_HOME and XDG_DATA_DIRS, with their
// usual defaults), as Flatpak and the desktop's menus name applications. Ids holding
// anything but letters, digits, dots, underscores and hyphens are never looked up.
class XdgInstalledApps : public InstalledApps {
public:
    // The folders from the environment.
    XdgInstalledApps();
    explicit XdgInstalledApps(std::vector<std::string> dataDirs) : dirs_(std::move(dataDirs)) {}
    bool IsInstalled(const std::string& appId) const override;
    const std::vector<std::string>& dataDirs() const { return dirs_; }
    // XDG_DATA_HOME (default ~/.local/share), then XDG_DATA_DIRS (default
    // /usr/local/share:/usr/share), in that order.
    static std::vector<std::string> DataDirsFromEnvironment();

private:
    std::vector<std::string> dirs_;
};

// Headless runs and tests: the ids a scenario or test says are installed.
class ListedInstalledApps : public InstalledApps {
public:
    bool IsInstalled(const std::string& appId) const override { return ids_.count(appId) > 0; }
    void Add(const std::string& appId) { ids_.insert(appId); }
    const std::set<std::string>& ids() const { return ids_; }

private:
    std::set<std::string> ids_;
};

}  // namespace eng

#include "platform/services/DeviceProbe.h"

#include <sys/utsname.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace eng {
namespace {
namespace fs = std::filesystem;

std::string ReadFirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The entries of a folder in name order; none when it cannot be read.
std::vector<fs::path> SortedEntries(const std::string& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// PRETTY_NAME of an os-release text, without its quotes.
std::string PrettyName(const std::string& osRelease) {
    std::istringstream in(osRelease);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0)
            continue;
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}
}  // namespace

DeviceValues DeviceProbe::ThisMachine() {
    DeviceValues v;
    v.operatingSystem = OperatingSystemText();
    v.systemMemoryMB = MemoryFromMeminfo(ReadAll("/proc/meminfo"));
    if (v.systemMemoryMB <= 0)
        v.systemMemoryMB = kDefaultSystemMemoryMB;
    v.graphicsMemoryMB = GraphicsMemoryFromDrm("/sys/class/drm");
    if (v.graphicsMemoryMB <= 0)
        v.graphicsMemoryMB = kDefaultGraphicsMemoryMB;
    v.batteryLevel = BatteryFromPowerSupply("/sys/class/power_supply");
    return v;
}

std::string DeviceProbe::OperatingSystemText() {
    utsname u{};
    std::string kernel = "Linux";
    if (uname(&u) == 0)
        kernel = std::string(u.sysname) + " " + u.release;
    const std::string pretty = PrettyName(ReadAll("/etc/os-release"));
    return pretty.empty() ? kernel : pretty + " (" + kernel + ")";
}

int DeviceProbe::MemoryFromMeminfo(const std::string& meminfoText) {
    std::istringstream in(meminfoText);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemTotal:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(9));
        long long kb = 0;
        std::string unit;
        if (!(fields >> kb) || kb <= 0)
            return 0;
        fields >> unit;
        const long long bytes = unit == "kB" || unit.empty() ? kb * 1024 : kb;
        return static_cast<int>(bytes / (1024 * 1024));
    }
    return 0;
}

float DeviceProbe::BatteryFromPowerSupply(const std::string& powerSupplyDir) {
    for (const fs::path& entry : SortedEntries(powerSupplyDir)) {
        if (ReadFirstLine(entry / "type") != "Battery")
            continue;
        if (fs::exists(entry / "present") && ReadFirstLine(entry / "present") == "0")
            continue;
        try {
            const int percent = std::stoi(ReadFirstLine(entry / "capacity"));
            return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
        } catch (const std::exception&) {
            continue;  // a battery that does not say its charge
        }
    }
    // No battery: a desktop on mains power, never low on charge. (The "none" reading, -1,
    // counts as below every battery threshold and would make every desktop a low-end device.)
    return 1.0f;
}

int DeviceProbe::GraphicsMemoryFromDrm(const std::string& drmDir) {
    for (const fs::path& entry : SortedEntries(drmDir)) {
        const std::string name = entry.filename().string();
        if (name.rfind("card", 0) != 0 || name.find('-') != std::string::npos)
            continue;  // connectors such as card0-HDMI-A-1
        try {
            const long long bytes = std::stoll(ReadFirstLine(entry / "device/mem_info_vram_total"));
            if (bytes > 0)
                return static_cast<int>(bytes / (1024 * 1024));
        } catch (const std::exception&) {
            continue;
        }
    }
    return 0;
}

}  // namespace eng

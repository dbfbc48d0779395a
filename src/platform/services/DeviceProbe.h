#pragma once

#include <string>

#include "platform/services/DeviceInfo.h"

namespace eng {

// Reads the values of the machine the game runs on. What the machine does not tell takes a
// default that does not mark it as weak (graphics memory kDefaultGraphicsMemoryMB, which
// Linux rarely reports for integrated graphics).
class DeviceProbe {
public:
    static constexpr int kDefaultSystemMemoryMB = 4096;
    static constexpr int kDefaultGraphicsMemoryMB = 1024;

    // Every value of this machine: the kernel's name and release, /proc/meminfo, the first
    // battery under /sys/class/power_supply, and no safe-area insets.
    static DeviceValues ThisMachine();

    // The readers behind ThisMachine, on given files or folders so tests can feed them.
    static std::string OperatingSystemText();
    // MemTotal of a meminfo text, in MB; 0 when absent.
    static int MemoryFromMeminfo(const std::string& meminfoText);
    // The capacity of the first entry of type "Battery" under the folder, 0 to 1; 1 when
    // there is none (the machine runs on mains power).
    static float BatteryFromPowerSupply(const std::string& powerSupplyDir);
    // Dedicated video memory of the first DRM card under the folder (amdgpu's
    // mem_info_vram_total), in MB; 0 when the machine does not tell.
    static int GraphicsMemoryFromDrm(const std::string& drmDir);
};

}  // namespace eng

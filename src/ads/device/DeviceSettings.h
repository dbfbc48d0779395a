#pragma once

#include <optional>
#include <string>
#include <vector>

// The device profile as the game uses it: per operating-system version, thresholds of system
// memory, graphics memory and battery with the reaction to a device at or below each, and
// the display flags each mark selects.

enum class DeviceType { Android = 0, Ios = 1 };

enum class AndroidOS {
    Any = 0,
    Android_5_0 = 1,
    Android_5_1 = 2,
    Android_6_0 = 3,
    Android_7_0 = 4,
    Android_7_1 = 5,
    Android_8_0 = 6,
    Android_8_1 = 7,
    Android_9_0 = 8,
    Android_10 = 9,
    Android_11 = 10,
    Android_12 = 11,
};

enum class IOSOS { Any = 0, IOS_11 = 1, IOS_12 = 2, IOS_13 = 3, IOS_14 = 4, IOS_15 = 5 };

// Member names as documents write them (case-sensitive), and back; a value outside the
// enumeration has the empty name.
std::string MemberName(DeviceType value);
std::string MemberName(AndroidOS value);
std::string MemberName(IOSOS value);
std::optional<DeviceType> DeviceTypeNamed(const std::string& name);
std::optional<AndroidOS> AndroidOSNamed(const std::string& name);
std::optional<IOSOS> IOSOSNamed(const std::string& name);

// What a low reading does: mark the device low-end, limit ads, or both.
struct DeviceLowMemorySettings {
    bool lowEndDevice = false;
    bool limitAds = false;
    bool operator==(const DeviceLowMemorySettings&) const = default;
};

// Thresholds of one operating-system version (at or below a threshold is low).
struct DeviceHardwareSettings {
    int threshold_SystemMemory = 2048;  // MB
    DeviceLowMemorySettings onLowMemorySettings;
    int threshold_GraphicsMemory = 512;  // MB
    DeviceLowMemorySettings onlowGraphicsMemorySettings;
    int threshold_BatteryLevel = 0;  // percent
    DeviceLowMemorySettings onLowBatterySettings;
    bool operator==(const DeviceHardwareSettings&) const = default;
};

// The eight per-format display flags, in the order of AdConstants' flags.
struct AdsControl {
    bool banner = false;
    bool adaptiveBanner = false;
    bool native = false;
    bool staticAd = false;
    bool interstitialAd = false;
    bool RewardedAd = false;
    bool RewardedInterstitialAd = false;
    bool appOpenAd = false;
    bool operator==(const AdsControl&) const = default;
};

struct AndroidDevice {
    AndroidOS os = AndroidOS::Any;
    DeviceHardwareSettings deviceHardware;
    bool operator==(const AndroidDevice&) const = default;
};

struct IOSDevice {
    IOSOS os = IOSOS::Any;
    DeviceHardwareSettings deviceHardware;
    bool operator==(const IOSDevice&) const = default;
};

struct DeviceSettings {
    DeviceType platform = DeviceType::Android;
    std::vector<AndroidDevice> androidSettings;
    std::vector<IOSDevice> iosSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    AdsControl lowMemorySettings;
    bool operator==(const DeviceSettings&) const = default;
};

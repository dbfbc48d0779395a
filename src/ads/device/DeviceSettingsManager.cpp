/*
 * Matches the profile's OS entries against the device and turns low readings into AdConstants
 * flags and profile reports. GetJson imports a document and calls CheckDevice, which takes one
 * Reading and passes the platform's list to CheckList; RunChecks compares an entry's thresholds
 * and calls SetAdsControl for each one reached. The AdConstants flags are shared and written in
 * place, so the order of entries and checks decides which values remain. GetJsonText imports
 * without checking, and ApplyLowMemorySettings replaces the display flags independently of any
 * threshold.
 */
#include "ads/device/DeviceSettingsManager.h"

#include <array>
#include <charconv>

#include "ads/device/DeviceProfileReports.h"
#include "ads/device/DeviceSettingsJson.h"
#include "ads/util/AdConstants.h"
#include "ads/util/AdServices.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/DeviceInfo.h"

using eng::Log;

namespace {
// Indexed by the enumerator's numeric value, so the order must follow AndroidOS. The texts are
// also searched for in the device's description, so they must keep the wording the system reports.
constexpr std::array<const char*, 12> kAndroidNames = {"",
                                                       "Android OS 5.0",
                                                       "Android OS 5.1",
                                                       "Android OS 6.0",
                                                       "Android OS 7.0",
                                                       "Android OS 7.1",
                                                       "Android OS 8.0",
                                                       "Android OS 8.1",
                                                       "Android OS 9.0",
                                                       "Android OS 10",
                                                       "Android OS 11",
                                                       "Android OS 12"};
constexpr std::array<const char*, 6> kIosNames = {
    "", "iPhone OS 11", "iPhone OS 12", "iPhone OS 13", "iPhone OS 14", "iPhone OS 15"};

template <size_t N, class E>
std::string DisplayNameIn(const std::array<const char*, N>& names, E value) {
    // A negative value becomes a huge index in the unsigned cast, so the single comparison covers
    // both ends of the table.
    const auto i = static_cast<size_t>(value);
    return i < N ? names[i] : "";
}

std::string DisplayName(AndroidOS os) {
    return DisplayNameIn(kAndroidNames, os);
}
std::string DisplayName(IOSOS os) {
    return DisplayNameIn(kIosNames, os);
}

// iOS entries for any version match in the first pass; Android ones only in the fallback.
bool MatchesFirstPass(AndroidOS, const std::string& name, const std::string& description) {
    // Looks for the name anywhere in the description: "Android OS 7.1" matches "Android OS 7.1.2",
    // while "Android OS 7.0" does not. The empty() test is needed because find() reports an empty
    // name as found in every text.
    return !name.empty() && description.find(name) != std::string::npos;
}
bool MatchesFirstPass(IOSOS os, const std::string& name, const std::string& description) {
    // An Any entry runs here alongside the entry for the exact version, in list order, so the
    // later of the two can overwrite the earlier one's flags.
    return os == IOSOS::Any || (!name.empty() && description.find(name) != std::string::npos);
}

// The first pass reports Android versions by display name, everything else by member name.
std::string ReportName(AndroidOS os) {
    return DisplayName(os);
}
std::string ReportName(IOSOS os) {
    return MemberName(os);
}

// The shortest text that reads back as the same number, in the "C" format.
std::string Number(float value) {
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // to_chars writes no terminating null, so the text is bounded by `end`.
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

std::string Framed(const std::string& text) {
    return "========== " + text + " =============";
}

// Writes all eight flags, so a set applied later replaces an earlier one and never merges with it.
void ApplyDisplayFlags(const AdsControl& flags) {
    AdConstants::showBannerAd = flags.banner;
    AdConstants::showAdaptiveBannerAd = flags.adaptiveBanner;
    AdConstants::showNativeBannerAd = flags.native;
    AdConstants::showStaticAd = flags.staticAd;
    AdConstants::showInterstitialAd = flags.interstitialAd;
    AdConstants::showRewardedAd = flags.RewardedAd;
    AdConstants::showRewardedInterstitialAd = flags.RewardedInterstitialAd;
    AdConstants::showAppOpenAd = flags.appOpenAd;
}
}  // namespace

// The device as the checks see it.
struct DeviceSettingsManager::Reading {
    std::string description;
    int memory = 0;
    int graphics = 0;
    // A fraction of a full charge, unlike the thresholds, which are in percent.
    float battery = -1.0f;
};

void DeviceSettingsManager::GetJson(const std::string& json, const std::string& source) {
    const std::optional<DeviceSettingsJson> doc = DeviceSettingsJson::Parse(json, source);
    if (!doc)
        return;
    // Assigned only after Parse and ToSettings have both succeeded; an exception from either
    // leaves the old settings and skips the check.
    deviceSettings = doc->ToSettings(source);
    CheckDevice();
}

void DeviceSettingsManager::CheckDevice() {
    const eng::DeviceInfo* device = AdServices::Device();
    if (!device) {
        Log::Warning("Device settings: no device information, the device is not checked");
        return;
    }
    // Read once, so every entry is compared with the same figures. The initializers follow the
    // member order of Reading.
    const Reading reading{device->operatingSystem(), device->systemMemoryMB(),
                          device->graphicsMemoryMB(), device->batteryLevel()};
    // The platform comes from the profile, not from the device. An Android profile on a device
    // describing itself as "iPhone OS 15" matches no version name, yet its Any entries still run
    // in the fallback.
    switch (deviceSettings.platform) {
        case DeviceType::Android:
            CheckList(deviceSettings.androidSettings, reading);
            break;
        case DeviceType::Ios:
            CheckList(deviceSettings.iosSettings, reading);
            break;
    }
}

template <class Device>
void DeviceSettingsManager::CheckList(const std::vector<Device>& list, const Reading& reading) {
    bool applied = false;
    for (const Device& entry : list) {
        const std::string name = DisplayName(entry.os);
        if (!MatchesFirstPass(entry.os, name, reading.description))
            continue;
        const bool any = entry.os == decltype(entry.os)::Any;
        // The compound assignment does not short-circuit, so each matching entry runs its checks
        // even after an earlier one has applied a reaction.
        applied |= RunChecks(entry, any ? "Any" : name, ReportName(entry.os), reading);
    }
    if (applied)
        return;
    // Reached when no threshold was hit, not just when no entry matched: an Android 11 device well
    // above its own entry's limits is still measured against the Any entries.
    for (const Device& entry : list) {
        if (entry.os == decltype(entry.os)::Any)
            RunChecks(entry, "Any", MemberName(entry.os), reading);
    }
}

// Runs the three checks independently, in the order memory, graphics, battery, and tells whether
// any applied. Each hit calls SetAdsControl, so a later one rewrites the marks of an earlier one.
template <class Device>
bool DeviceSettingsManager::RunChecks(const Device& device, const std::string& name,
                                      const std::string& reportOs, const Reading& reading) {
    Log::Info(Framed(name + " Detected"));
    // Stored before the checks, so it is set even when no threshold is reached;
    // ApplyLowMemorySettings takes the OS for its report from here.
    Remember(device);
    const DeviceHardwareSettings& hw = device.deviceHardware;
    bool applied = false;
    if (reading.memory <= hw.threshold_SystemMemory) {
        Log::Info(Framed(name + " Has low Ram than threshold"));
        SetAdsControl(hw.onLowMemorySettings);
        DeviceProfileReports::Send("LOW_RAM_OS_" + reportOs + "_RAM_" +
                                   std::to_string(reading.memory));
        applied = true;
    }
    if (reading.graphics <= hw.threshold_GraphicsMemory) {
        Log::Info(Framed(name + " Has low Graphics than threshold"));
        SetAdsControl(hw.onlowGraphicsMemorySettings);
        DeviceProfileReports::Send("LOW_GRAPHICS_OS_" + reportOs + "_GRAPHICS_MEMORY_" +
                                   std::to_string(reading.graphics));
        applied = true;
    }
    // A device without a battery reads -1, below every threshold.
    if (reading.battery <= static_cast<float>(hw.threshold_BatteryLevel) / 100.0f) {
        Log::Info(Framed(name + " Has low Battery than threshold"));
        SetAdsControl(hw.onLowBatterySettings);
        // A threshold of 20 percent is compared as 0.2, so a reading of 0.15 lands here and ends
        // the report's name with "_BATTERY_0.15".
        DeviceProfileReports::Send("LOW_BATTERY_OS_" + reportOs + "_BATTERY_" +
                                   Number(reading.battery));
        applied = true;
    }
    return applied;
}

void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& reaction) {
    // Both marks are written on each call, so a reaction with a false flag clears a mark set
    // earlier.
    AdConstants::isLowEndDevice = reaction.lowEndDevice;
    AdConstants::limitAds = reaction.limitAds;
    if (reaction.lowEndDevice)
        ApplyDisplayFlags(deviceSettings.lowEndDeviceSettings);
    // Comes after the low-end set, so with both marks true the limit set decides all display
    // flags. With neither, the display flags stay as they were.
    if (reaction.limitAds)
        ApplyDisplayFlags(deviceSettings.limitadsettings);
}

void DeviceSettingsManager::ApplyLowMemorySettings() {
    ApplyDisplayFlags(deviceSettings.lowMemorySettings);
    // The report needs an Android entry checked earlier. Without one, as with an iOS profile, the
    // flags still change but nothing is sent.
    if (currentAndroidDevice)
        DeviceProfileReports::Send("LOW_MEMORY_OS_" + MemberName(currentAndroidDevice->os));
}

std::string DeviceSettingsManager::GetAndroidOSName(const AndroidDevice& device) {
    return DisplayName(device.os);
}

std::string DeviceSettingsManager::GetIOSOSName(const IOSDevice& device) {
    return DisplayName(device.os);
}

std::string DeviceSettingsManager::SaveJson(const DeviceSettings& settings) const {
    const std::string doc = DeviceSettingsJson::FromSettings(settings).Dump();
    Log::Info("Json String: " + doc + "\n ============= Json Ends here ==============");
    return doc;
}

void DeviceSettingsManager::SaveJson() {
    SaveJson(deviceSettings);
}

void DeviceSettingsManager::GetJsonText(const std::string& json) {
    try {
        const std::optional<DeviceSettingsJson> doc =
            DeviceSettingsJson::Parse(json, "device settings JSON");
        if (!doc)
            return;
        // Only the record changes; the AdConstants flags keep their values until CheckDevice runs.
        deviceSettings = doc->ToSettings("device settings JSON");
        Log::Info("Device settings are: " + MemberName(deviceSettings.platform));
    } catch (const DeviceSettingsError& e) {
        Log::Error(e.what());
    }
}

void DeviceSettingsManager::Reflect(eng::TypeBuilder<DeviceSettingsManager>& t) {
    // SaveJson is overloaded, so the cast is needed to select the version without parameters.
    t.Method("SaveJson",
             static_cast<void (DeviceSettingsManager::*)()>(&DeviceSettingsManager::SaveJson));
    t.Method("GetJsonText", &DeviceSettingsManager::GetJsonText);
}

#pragma once

#include <optional>
#include <string>

#include "ads/device/DeviceSettings.h"
#include "platform/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// Reads the device profile and applies it: the entries of the profile's platform that match
// this device's operating system check its memory, graphics memory and battery, and each
// reading at or below its threshold marks the device low-end, limits ads, or both, which
// selects the display flags of AdConstants. Sits on the "RemoteDeviceSettings" object under
// the advertisement controller; everything runs on the main thread.
class DeviceSettingsManager : public eng::Component {
public:
    static inline const std::string kResourceName = "RemoteDeviceSettings";

    DeviceSettings deviceSettings;
    // The entry whose checks ran last.
    std::optional<AndroidDevice> currentAndroidDevice;
    std::optional<IOSDevice> currentIosDevice;

    // --- Applying the profile -------------------------------------------------------------
    // Imports the document into deviceSettings and checks the device. An empty text changes
    // nothing; a text that is not a device profile throws DeviceSettingsError (naming
    // `source` and the place) and leaves deviceSettings as it was.
    void GetJson(const std::string& json, const std::string& source = "device settings JSON");
    // Matches the entries against the device and applies their reactions.
    void CheckDevice();
    // Applies one reaction: both marks, then the low-end and/or the limit flag set.
    void SetAdsControl(const DeviceLowMemorySettings& reaction);
    // The operating system's low-memory warning: the low-memory flag set.
    void ApplyLowMemorySettings();

    // --- Operating-system names -----------------------------------------------------------
    // "Android OS 12", "iPhone OS 13", ...; empty for Any and for values outside the tables.
    static std::string GetAndroidOSName(const AndroidDevice& device);
    static std::string GetIOSOSName(const IOSDevice& device);

    // --- Developer commands (not used by the game) ----------------------------------------
    // Logs the document of a settings record and returns it.
    std::string SaveJson(const DeviceSettings& settings) const;
    // The same for this component's record.
    void SaveJson();
    // Imports a document into deviceSettings without checking the device, and logs its
    // platform; a bad document is logged.
    void GetJsonText(const std::string& json);

    static void Reflect(eng::TypeBuilder<DeviceSettingsManager>& t);

private:
    struct Reading;
    template <class Device>
    bool RunChecks(const Device& device, const std::string& name, const std::string& reportOs,
                   const Reading& reading);
    void Remember(const AndroidDevice& device) { currentAndroidDevice = device; }
    void Remember(const IOSDevice& device) { currentIosDevice = device; }
    template <class Device>
    void CheckList(const std::vector<Device>& list, const Reading& reading);
};

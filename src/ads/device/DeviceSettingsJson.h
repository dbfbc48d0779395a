#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/device/DeviceSettings.h"

// One entry of the device-profile document: an operating-system version by member name.
struct DeviceJson {
    std::string os;
    DeviceHardwareSettings deviceHardware;
    int threshold_BatteryLevel = 20;  // percent; replaces deviceHardware's on import
};

// The device-profile document as published: a JSON object whose keys are these fields. An
// absent field keeps its default (numbers as listed, flags false, records default records).
struct DeviceSettingsJson {
    // The largest document read, as large as a remote value may be.
    static constexpr size_t kMaxDocumentBytes = 1024 * 1024;

    std::string platform;
    std::vector<DeviceJson> androidSettings;
    std::vector<DeviceJson> iosSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    AdsControl lowMemorySettings;

    // Reads a document; nothing for an empty text. A text that is not JSON, a value of the
    // wrong kind or an integer out of range throws DeviceSettingsError naming `source` and the
    // place. Keys the document format does not know are logged and skipped, so a newer
    // published document still reads.
    static std::optional<DeviceSettingsJson> Parse(const std::string& text,
                                                   const std::string& source);
    // The compact document, fields in the order above.
    std::string Dump() const;

    // The settings record the game uses; a platform or OS name that is no member (names are
    // case-sensitive) throws DeviceSettingsError.
    DeviceSettings ToSettings(const std::string& source) const;
    // Enumerations by member name; each entry's battery threshold is its hardware record's.
    static DeviceSettingsJson FromSettings(const DeviceSettings& settings);
};

// A device-profile document that cannot be used, with the source and place in its message.
class DeviceSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

#pragma once

#include <string>

#include "platform/services/DeviceInfo.h"

namespace eng {

// A device file: JSON overrides of the device's values, so a weak phone can be played on a
// desktop. Every key is optional; an absent key keeps the value it is applied to.
//
//   { "os": "Android OS 7.0", "memory": 1024, "graphics": 256, "battery": 12,
//     "safeArea": { "left": 0, "top": 40, "right": 0, "bottom": 20 } }
//
// "memory" and "graphics" are MB, "battery" a percent from 0 to 100 or null for none.
// A file that cannot be read, is not such a JSON object or holds an unknown key or a value
// of the wrong kind throws DocumentError naming the file and the place (line and column, or
// the key).
class DeviceFile {
public:
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    static DeviceValues Apply(const std::string& path, DeviceValues values);
    // The same on a text already read; `source` names it in errors.
    static DeviceValues ApplyText(const std::string& text, const std::string& source,
                                  DeviceValues values);
};

}  // namespace eng

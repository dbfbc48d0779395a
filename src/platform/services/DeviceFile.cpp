#include "platform/services/DeviceFile.h"

#include "platform/scene/DocumentError.h"
#include "platform/scene/JsonLimits.h"
#include "platform/scene/OutsideFile.h"

namespace eng {
namespace {
using Json = nlohmann::ordered_json;

constexpr long long kMaxMegabytes = 1024LL * 1024;  // a terabyte: beyond any device

int Megabytes(const Json& v, const std::string& source, const std::string& key) {
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > kMaxMegabytes)
        throw DocumentError(source, "key \"" + key + "\"",
                            "expected a whole number of MB from 0 to " +
                                std::to_string(kMaxMegabytes) + ", got " + v.dump());
    return static_cast<int>(v.get<long long>());
}

float Battery(const Json& v, const std::string& source) {
    if (v.is_null() || (v.is_string() && v.get<std::string>() == "none"))
        return -1.0f;
    if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 100.0)
        throw DocumentError(source, "key \"battery\"",
                            "expected a percent from 0 to 100, or null or \"none\" for no "
                            "battery, got " +
                                v.dump());
    return static_cast<float>(v.get<double>() / 100.0);
}

SafeAreaInsets Insets(const Json& v, const std::string& source, SafeAreaInsets insets) {
    if (!v.is_object())
        throw DocumentError(source, "key \"safeArea\"", "expected an object, got " + v.dump());
    for (const auto& [key, value] : v.items()) {
        float* slot = key == "left"     ? &insets.left
                      : key == "top"    ? &insets.top
                      : key == "right"  ? &insets.right
                      : key == "bottom" ? &insets.bottom
                                        : nullptr;
        const std::string place = "key \"safeArea." + key + "\"";
        if (!slot)
            throw DocumentError(source, place, "unknown key (left, top, right, bottom)");
        if (!value.is_number() || value.get<double>() < 0.0)
            throw DocumentError(source, place, "expected pixels of 0 or more, got " + value.dump());
        *slot = static_cast<float>(value.get<double>());
    }
    return insets;
}
}  // namespace

DeviceValues DeviceFile::Apply(const std::string& path, DeviceValues values) {
    return ApplyText(OutsideFile::Read(path, kMaxFileBytes), path, std::move(values));
}

DeviceValues DeviceFile::ApplyText(const std::string& text, const std::string& source,
                                   DeviceValues values) {
    const Json doc =
        JsonLimits{.maxBytes = kMaxFileBytes, .maxDepth = 64}.ParseOrdered(text, source);
    if (!doc.is_object())
        throw DocumentError(source, "top level", "expected an object of device values");
    for (const auto& [key, value] : doc.items()) {
        if (key == "os") {
            if (!value.is_string())
                throw DocumentError(source, "key \"os\"", "expected a text, got " + value.dump());
            values.operatingSystem = value.get<std::string>();
        } else if (key == "memory") {
            values.systemMemoryMB = Megabytes(value, source, key);
        } else if (key == "graphics") {
            values.graphicsMemoryMB = Megabytes(value, source, key);
        } else if (key == "battery") {
            values.batteryLevel = Battery(value, source);
        } else if (key == "safeArea") {
            values.safeArea = Insets(value, source, values.safeArea);
        } else {
            throw DocumentError(source, "key \"" + key + "\"",
                                "unknown key (os, memory, graphics, battery, safeArea)");
        }
    }
    return values;
}

}  // namespace eng

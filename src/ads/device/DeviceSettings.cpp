/*
 * Converts the device and system version enumerations to their document names and back through one
 * table per enumeration. A member's value is its index in the table, so the order here must match
 * the enumerators in the header. The public overloads pick the table, and the two templates do the
 * lookup in either direction.
 */
#include "ads/device/DeviceSettings.h"

#include <array>

namespace {
constexpr std::array<const char*, 2> kDeviceTypes = {"Android", "Ios"};
constexpr std::array<const char*, 12> kAndroid = {
    "Any",         "Android_5_0", "Android_5_1", "Android_6_0", "Android_7_0", "Android_7_1",
    "Android_8_0", "Android_8_1", "Android_9_0", "Android_10",  "Android_11",  "Android_12"};
constexpr std::array<const char*, 6> kIos = {"Any",    "IOS_11", "IOS_12",
                                             "IOS_13", "IOS_14", "IOS_15"};

template <class E, size_t N>
std::string NameIn(const std::array<const char*, N>& names, E value) {
    // A negative value becomes a very large index in this cast, so the single comparison covers
    // both ends. Android_8_1 has the value 7 and finds entry 7.
    const auto i = static_cast<size_t>(value);
    return i < N ? names[i] : "";
}

template <class E, size_t N>
std::optional<E> Named(const std::array<const char*, N>& names, const std::string& name) {
    // The match is exact, including case, and the index found becomes the enumerator: "IOS_13" is
    // entry 3, so IOSOS::IOS_13. An unknown name gives nullopt, not Any.
    for (size_t i = 0; i < N; ++i) {
        if (name == names[i])
            return static_cast<E>(i);
    }
    return std::nullopt;
}
}  // namespace

std::string MemberName(DeviceType value) {
    return NameIn(kDeviceTypes, value);
}
std::string MemberName(AndroidOS value) {
    return NameIn(kAndroid, value);
}
std::string MemberName(IOSOS value) {
    return NameIn(kIos, value);
}
std::optional<DeviceType> DeviceTypeNamed(const std::string& name) {
    return Named<DeviceType>(kDeviceTypes, name);
}
std::optional<AndroidOS> AndroidOSNamed(const std::string& name) {
    return Named<AndroidOS>(kAndroid, name);
}
std::optional<IOSOS> IOSOSNamed(const std::string& name) {
    return Named<IOSOS>(kIos, name);
}

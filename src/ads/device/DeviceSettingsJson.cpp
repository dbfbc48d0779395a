#include "ads/device/DeviceSettingsJson.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/JsonText.h"

using Json = nlohmann::ordered_json;

namespace {

// Reads one JSON object into a record: each known key by its reader, unknown keys logged.
class ObjectReader {
public:
    ObjectReader(const Json& j, std::string source, std::string place)
        : j_(j), source_(std::move(source)), place_(std::move(place)) {
        if (!j_.is_object())
            Fail(place_, "expected an object");
    }

    void Bool(const char* key, bool& out) {
        Use(key, [&](const Json& v, const std::string& at) {
            if (!v.is_boolean())
                Fail(at, "expected true or false");
            out = v.get<bool>();
        });
    }
    void Int(const char* key, int& out) {
        Use(key, [&](const Json& v, const std::string& at) {
            if (!v.is_number_integer())
                Fail(at, "expected an integer, found " + v.dump());
            const bool fits = v.is_number_unsigned()
                                  ? v.get<std::uint64_t>() <=
                                        static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                  : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        v.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits)
                Fail(at, "the integer " + v.dump() + " is out of range");
            out = v.get<int>();
        });
    }
    void Text(const char* key, std::string& out) {
        Use(key, [&](const Json& v, const std::string& at) {
            if (!v.is_string())
                Fail(at, "expected a text");
            out = v.get<std::string>();
        });
    }
    template <class Record>
    void Object(const char* key, Record& out, void (*read)(ObjectReader&, Record&)) {
        Use(key, [&](const Json& v, const std::string& at) {
            ObjectReader inner(v, source_, at);
            read(inner, out);
            inner.Finish();
        });
    }
    template <class Record>
    void List(const char* key, std::vector<Record>& out, void (*read)(ObjectReader&, Record&)) {
        Use(key, [&](const Json& v, const std::string& at) {
            if (!v.is_array())
                Fail(at, "expected a list");
            out.clear();
            for (size_t i = 0; i < v.size(); ++i) {
                ObjectReader inner(v[i], source_, at + "/" + std::to_string(i));
                Record r;
                read(inner, r);
                inner.Finish();
                out.push_back(std::move(r));
            }
        });
    }

    // Logs the keys no reader asked for.
    void Finish() const {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            if (!used_.count(it.key()))
                eng::Log::Warning(source_ + ": " + place_ + ": unknown key '" + it.key() +
                                  "' skipped");
        }
    }

    [[noreturn]] void Fail(const std::string& at, const std::string& what) const {
        throw DeviceSettingsError(source_ + ": " + at + ": " + what);
    }

private:
    void Use(const char* key, const std::function<void(const Json&, const std::string&)>& read) {
        used_[key] = true;
        auto it = j_.find(key);
        if (it != j_.end())
            read(*it, (place_ == "/" ? "/" : place_ + "/") + key);
    }

    const Json& j_;
    std::string source_;
    std::string place_;
    std::map<std::string, bool> used_;
};

void ReadReaction(ObjectReader& r, DeviceLowMemorySettings& s) {
    r.Bool("lowEndDevice", s.lowEndDevice);
    r.Bool("limitAds", s.limitAds);
}

void ReadHardware(ObjectReader& r, DeviceHardwareSettings& s) {
    r.Int("threshold_SystemMemory", s.threshold_SystemMemory);
    r.Object("onLowMemorySettings", s.onLowMemorySettings, &ReadReaction);
    r.Int("threshold_GraphicsMemory", s.threshold_GraphicsMemory);
    r.Object("onlowGraphicsMemorySettings", s.onlowGraphicsMemorySettings, &ReadReaction);
    r.Int("threshold_BatteryLevel", s.threshold_BatteryLevel);
    r.Object("onLowBatterySettings", s.onLowBatterySettings, &ReadReaction);
}

void ReadAdsControl(ObjectReader& r, AdsControl& s) {
    r.Bool("banner", s.banner);
    r.Bool("adaptiveBanner", s.adaptiveBanner);
    r.Bool("native", s.native);
    r.Bool("staticAd", s.staticAd);
    r.Bool("interstitialAd", s.interstitialAd);
    r.Bool("RewardedAd", s.RewardedAd);
    r.Bool("RewardedInterstitialAd", s.RewardedInterstitialAd);
    r.Bool("appOpenAd", s.appOpenAd);
}

void ReadDevice(ObjectReader& r, DeviceJson& s) {
    r.Text("os", s.os);
    r.Object("deviceHardware", s.deviceHardware, &ReadHardware);
    r.Int("threshold_BatteryLevel", s.threshold_BatteryLevel);
}

void ReadDocument(ObjectReader& r, DeviceSettingsJson& s) {
    r.Text("platform", s.platform);
    r.List("androidSettings", s.androidSettings, &ReadDevice);
    r.List("iosSettings", s.iosSettings, &ReadDevice);
    r.Object("lowEndDeviceSettings", s.lowEndDeviceSettings, &ReadAdsControl);
    r.Object("limitadsettings", s.limitadsettings, &ReadAdsControl);
    r.Object("lowMemorySettings", s.lowMemorySettings, &ReadAdsControl);
}

Json Write(const DeviceLowMemorySettings& s) {
    return {{"lowEndDevice", s.lowEndDevice}, {"limitAds", s.limitAds}};
}

Json Write(const DeviceHardwareSettings& s) {
    return {{"threshold_SystemMemory", s.threshold_SystemMemory},
            {"onLowMemorySettings", Write(s.onLowMemorySettings)},
            {"threshold_GraphicsMemory", s.threshold_GraphicsMemory},
            {"onlowGraphicsMemorySettings", Write(s.onlowGraphicsMemorySettings)},
            {"threshold_BatteryLevel", s.threshold_BatteryLevel},
            {"onLowBatterySettings", Write(s.onLowBatterySettings)}};
}

Json Write(const AdsControl& s) {
    return {{"banner", s.banner},
            {"adaptiveBanner", s.adaptiveBanner},
            {"native", s.native},
            {"staticAd", s.staticAd},
            {"interstitialAd", s.interstitialAd},
            {"RewardedAd", s.RewardedAd},
            {"RewardedInterstitialAd", s.RewardedInterstitialAd},
            {"appOpenAd", s.appOpenAd}};
}

Json Write(const std::vector<DeviceJson>& list) {
    Json out = Json::array();
    for (const DeviceJson& d : list) {
        out.push_back({{"os", d.os},
                       {"deviceHardware", Write(d.deviceHardware)},
                       {"threshold_BatteryLevel", d.threshold_BatteryLevel}});
    }
    return out;
}

template <class Device, class Lookup>
std::vector<Device> Entries(const std::vector<DeviceJson>& list, Lookup named,
                            const std::string& enumName, const std::string& source,
                            const std::string& place) {
    std::vector<Device> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto os = named(list[i].os);
        if (!os)
            throw DeviceSettingsError(source + ": " + place + "/" + std::to_string(i) + "/os: no " +
                                      enumName + " member '" + list[i].os + "'");
        Device d;
        d.os = *os;
        d.deviceHardware = list[i].deviceHardware;
        d.deviceHardware.threshold_BatteryLevel = list[i].threshold_BatteryLevel;
        out.push_back(d);
    }
    return out;
}

template <class Device>
std::vector<DeviceJson> Texts(const std::vector<Device>& list) {
    std::vector<DeviceJson> out;
    for (const Device& d : list)
        out.push_back(
            {MemberName(d.os), d.deviceHardware, d.deviceHardware.threshold_BatteryLevel});
    return out;
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::optional<DeviceSettingsJson> DeviceSettingsJson::Parse(const std::string& text,
                                                            const std::string& source) {
    if (Blank(text))
        return std::nullopt;
    Json doc;
    try {
        doc = eng::JsonText::Parse(text, source, kMaxDocumentBytes);
    } catch (const std::exception& e) {
        throw DeviceSettingsError(e.what());
    }
    if (doc.is_null())
        return std::nullopt;
    DeviceSettingsJson out;
    ObjectReader reader(doc, source, "/");
    ReadDocument(reader, out);
    reader.Finish();
    return out;
}

std::string DeviceSettingsJson::Dump() const {
    const Json doc = {{"platform", platform},
                      {"androidSettings", Write(androidSettings)},
                      {"iosSettings", Write(iosSettings)},
                      {"lowEndDeviceSettings", Write(lowEndDeviceSettings)},
                      {"limitadsettings", Write(limitadsettings)},
                      {"lowMemorySettings", Write(lowMemorySettings)}};
    return doc.dump();
}

DeviceSettings DeviceSettingsJson::ToSettings(const std::string& source) const {
    const auto type = DeviceTypeNamed(platform);
    if (!type)
        throw DeviceSettingsError(source + ": /platform: no DeviceType member '" + platform + "'");
    DeviceSettings out;
    out.platform = *type;
    out.androidSettings = Entries<AndroidDevice>(androidSettings, &AndroidOSNamed, "AndroidOS",
                                                 source, "/androidSettings");
    out.iosSettings = Entries<IOSDevice>(iosSettings, &IOSOSNamed, "IOSOS", source, "/iosSettings");
    out.lowEndDeviceSettings = lowEndDeviceSettings;
    out.limitadsettings = limitadsettings;
    out.lowMemorySettings = lowMemorySettings;
    return out;
}

DeviceSettingsJson DeviceSettingsJson::FromSettings(const DeviceSettings& settings) {
    DeviceSettingsJson out;
    out.platform = MemberName(settings.platform);
    out.androidSettings = Texts(settings.androidSettings);
    out.iosSettings = Texts(settings.iosSettings);
    out.lowEndDeviceSettings = settings.lowEndDeviceSettings;
    out.limitadsettings = settings.limitadsettings;
    out.lowMemorySettings = settings.lowMemorySettings;
    return out;
}

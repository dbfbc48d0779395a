/*
 * Converts the device-profile document between JSON text and the settings record. On import, Parse
 * fills a DeviceSettingsJson through Reader, and ToSettings then resolves the platform and OS
 * names to enumerators; on export, FromSettings and Dump go the opposite way through Writer.
 * Reader and Writer both walk a record by passing themselves to its Fields overload, so a field
 * listed there is read and written alike. Both import steps build a fresh result and throw
 * DeviceSettingsError, so a failure leaves the caller's record untouched.
 */
#include "ads/device/DeviceSettingsJson.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Log.h"
#include "platform/scene/JsonLimits.h"

using Json = nlohmann::ordered_json;

namespace {

// The fields of each record, in document order: one list serves reading and writing.
template <class Visit>
void Fields(Visit& v, DeviceLowMemorySettings& s) {
    v("lowEndDevice", s.lowEndDevice);
    v("limitAds", s.limitAds);
}
template <class Visit>
void Fields(Visit& v, DeviceHardwareSettings& s) {
    // The strings are the document's keys and match case-sensitively, mixed capitals included.
    // Changing one makes the old key unknown, and the field then keeps its default.
    v("threshold_SystemMemory", s.threshold_SystemMemory);
    v("onLowMemorySettings", s.onLowMemorySettings);
    v("threshold_GraphicsMemory", s.threshold_GraphicsMemory);
    v("onlowGraphicsMemorySettings", s.onlowGraphicsMemorySettings);
    v("threshold_BatteryLevel", s.threshold_BatteryLevel);
    v("onLowBatterySettings", s.onLowBatterySettings);
}
template <class Visit>
void Fields(Visit& v, AdsControl& s) {
    v("banner", s.banner);
    v("adaptiveBanner", s.adaptiveBanner);
    v("native", s.native);
    v("staticAd", s.staticAd);
    v("interstitialAd", s.interstitialAd);
    v("RewardedAd", s.RewardedAd);
    v("RewardedInterstitialAd", s.RewardedInterstitialAd);
    v("appOpenAd", s.appOpenAd);
}
template <class Visit>
void Fields(Visit& v, DeviceJson& s) {
    v("os", s.os);
    v("deviceHardware", s.deviceHardware);
    // Stands beside the threshold inside deviceHardware; Entries lets this one win.
    v("threshold_BatteryLevel", s.threshold_BatteryLevel);
}
template <class Visit>
void Fields(Visit& v, DeviceSettingsJson& s) {
    v("platform", s.platform);
    v("androidSettings", s.androidSettings);
    v("iosSettings", s.iosSettings);
    v("lowEndDeviceSettings", s.lowEndDeviceSettings);
    v("limitadsettings", s.limitadsettings);
    v("lowMemorySettings", s.lowMemorySettings);
}

// Reads one JSON object into a record: each field present is read strictly, keys that are
// no field are logged.
class Reader {
public:
    Reader(const Json& j, const std::string& source, std::string place)
        : j_(j), source_(source), place_(std::move(place)) {
        // find() on a value that is no object returns end(), so without this check every field
        // would merely look absent.
        if (!j_.is_object())
            Fail(place_, "expected an object");
    }

    template <class Record>
    static void Read(const Json& j, Record& out, const std::string& source,
                     const std::string& place) {
        Reader r(j, source, place);
        Fields(r, out);
        r.LogUnknownKeys();
    }

    template <class T>
    void operator()(const char* key, T& out) {
        // Recorded whether or not the key is present, so LogUnknownKeys must run after Fields has
        // visited the whole record.
        used_.insert(key);
        const auto it = j_.find(key);
        // Builds the path shown in errors: "/" gives "/androidSettings", its first element
        // "/androidSettings/0", and a key in that "/androidSettings/0/os". The root case avoids a
        // doubled slash.
        if (it != j_.end())
            Value(*it, out, (place_ == "/" ? "/" : place_ + "/") + key);
    }

private:
    void Value(const Json& v, bool& out, const std::string& at) const {
        if (!v.is_boolean())
            Fail(at, "expected true or false");
        out = v.get<bool>();
    }
    void Value(const Json& v, int& out, const std::string& at) const {
        // Refuses numbers written with a fraction too: 20.0 is parsed as floating point, not as an
        // integer.
        if (!v.is_number_integer())
            Fail(at, "expected an integer, found " + v.dump());
        // The parser keeps non-negative integers as unsigned 64-bit and negative ones as signed,
        // so each kind is compared in its own type. Read as signed, 18446744073709551615 would
        // turn into -1 and pass; here it exceeds 2147483647 and is refused.
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    v.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits)
            Fail(at, "the integer " + v.dump() + " is out of range");
        out = v.get<int>();
    }
    void Value(const Json& v, std::string& out, const std::string& at) const {
        if (!v.is_string())
            Fail(at, "expected a text");
        out = v.get<std::string>();
    }
    template <class Record>
    void Value(const Json& v, std::vector<Record>& out, const std::string& at) const {
        if (!v.is_array())
            Fail(at, "expected a list");
        // Replaces the old contents with default records, so a field missing from an element takes
        // its default.
        out.assign(v.size(), Record{});
        for (size_t i = 0; i < v.size(); ++i)
            Read(v[i], out[i], source_, at + "/" + std::to_string(i));
    }
    template <class Record>
    void Value(const Json& v, Record& out, const std::string& at) const {
        // A nested record gets its own Reader and thus its own set of known keys. It is read into
        // the existing value, so its absent fields keep what `out` already held.
        Read(v, out, source_, at);
    }

    void LogUnknownKeys() const {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            if (!used_.count(it.key()))
                eng::Log::Warning(source_ + ": " + place_ + ": unknown key '" + it.key() +
                                  "' skipped");
        }
    }

    [[noreturn]] void Fail(const std::string& at, const std::string& what) const {
        throw DeviceSettingsError(source_ + ": " + at + ": " + what);
    }

    const Json& j_;
    const std::string& source_;
    std::string place_;
    std::set<std::string> used_;
};

// Writes a record as a JSON object, fields in their order.
class Writer {
public:
    template <class Record>
    static Json Write(Record record) {
        // The record is taken by value because Fields needs a mutable reference, the same
        // signature Reader uses to fill it.
        Writer w;
        Fields(w, record);
        // A member of a local is not moved implicitly; without std::move the whole JSON tree would
        // be copied at each level.
        return std::move(w.out_);
    }

    template <class T>
    void operator()(const char* key, T& value) {
        out_[key] = Value(value);
    }

private:
    // For these three types the plain overloads win over the Record template, which would look for
    // a Fields overload that does not exist.
    static Json Value(bool v) { return v; }
    static Json Value(int v) { return v; }
    static Json Value(const std::string& v) { return v; }
    template <class Record>
    static Json Value(const std::vector<Record>& list) {
        // Starts as an array so that an empty list is written as [] and not as null, which Reader
        // refuses.
        Json out = Json::array();
        for (const Record& r : list)
            out.push_back(Write(r));
        return out;
    }
    template <class Record>
    static Json Value(const Record& r) {
        return Write(r);
    }

    Json out_ = Json::object();
};

// Turns document entries into device records, looking up each OS name with `named`. The first
// unknown name throws with the entry's index, and the entries converted so far are discarded.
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
        // Must follow the copy of deviceHardware, which would overwrite it. With 35 inside
        // deviceHardware and no key beside it, the result is the outer default, 20.
        d.deviceHardware.threshold_BatteryLevel = list[i].threshold_BatteryLevel;
        out.push_back(d);
    }
    return out;
}

// The inverse of Entries: the hardware record's battery threshold is written in both places, so
// reading the document back gives the same value.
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
        doc = eng::JsonLimits{.maxBytes = kMaxDocumentBytes, .maxDepth = 64}.ParseOrdered(text,
                                                                                          source);
    } catch (const std::exception& e) {
        // Turns a parser or limit failure into the one exception type that GetJsonText catches.
        throw DeviceSettingsError(e.what());
    }
    // A document consisting of the literal null counts as no document, like a blank text; Reader
    // would refuse it as no object.
    if (doc.is_null())
        return std::nullopt;
    DeviceSettingsJson out;
    Reader::Read(doc, out, source, "/");
    return out;
}

std::string DeviceSettingsJson::Dump() const {
    return Writer::Write(*this).dump();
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

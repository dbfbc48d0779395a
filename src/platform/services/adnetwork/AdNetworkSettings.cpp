/*
 * Builds the network's settings by laying a JSON document over the built-in set-up. LoadFile
 * parses a path and hands the document to FromJson, which starts from Defaults and passes the
 * values through a SettingsReader. The reader checks a value before converting it and throws
 * AdSettingsError at the first it refuses, so a caller gets complete settings or none. The
 * built-in units are rebuilt from the file's defaults before the file's own unit entries are
 * applied, and that order decides which value wins.
 */
#include "platform/services/adnetwork/AdNetworkSettings.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "platform/scene/DocumentError.h"
#include "platform/scene/DocumentLoader.h"
#include "platform/scene/ResourceLibrary.h"

namespace eng::adnet {
namespace {

// Reads one document, naming the file and the JSON pointer of any value it refuses.
class SettingsReader {
public:
    explicit SettingsReader(std::string file) : file_(std::move(file)) {}

    // An empty place is the document's root and is shown as "/". Since this does not return, the
    // code after a failed check can rely on the value having passed.
    [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
        throw AdSettingsError(file_ + ": " + (place.empty() ? "/" : place) + ": " + what);
    }

    void Keys(const nlohmann::json& j, const std::string& place,
              std::initializer_list<const char*> allowed) const {
        // Callers look up keys in the value straight after this, so anything that is not an object
        // has to be refused here too.
        if (!j.is_object())
            Fail(place, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed)
                ok = ok || it.key() == a;
            if (!ok)
                Fail(place + "/" + it.key(), "unknown key");
        }
    }
    bool Bool(const nlohmann::json& j, const std::string& place) const {
        if (!j.is_boolean())
            Fail(place, "expected true or false");
        return j.get<bool>();
    }
    double Seconds(const nlohmann::json& j, const std::string& place) const {
        // The type is tested first because get<double>() on text or an object throws the JSON
        // library's own exception, not an AdSettingsError. Zero passes.
        if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0.0)
            Fail(place, "expected a number of seconds, 0 or more");
        return j.get<double>();
    }
    std::string Text(const nlohmann::json& j, const std::string& place, bool mayBeEmpty) const {
        if (!j.is_string())
            Fail(place, "expected text");
        if (!mayBeEmpty && j.get<std::string>().empty())
            Fail(place, "must not be empty");
        return j.get<std::string>();
    }
    long long Integer(const nlohmann::json& j, const std::string& place) const {
        // Goes by how the number is written: 5 passes, while 5.0 is a floating-point value and is
        // refused.
        if (!j.is_number_integer())
            Fail(place, "expected a whole number");
        return j.get<long long>();
    }

    // Writes only the fields whose keys are present and leaves the rest of b as the caller filled
    // it, which is what layers a unit over the defaults: with a latency of 1.0 in b, {"fill":
    // false} changes fill and keeps 1.0. The same holds inside "paid" and "reward", where naming
    // the currency alone keeps the micros.
    void Behaviour(const nlohmann::json& j, const std::string& place, AdUnitBehaviour& b,
                   bool withFormat) const {
        // "format" is allowed for a unit but refused under "defaults". FromJson takes its value,
        // so here it is only let through.
        if (withFormat)
            Keys(j, place,
                 {"format", "fill", "latencySeconds", "showFails", "paid", "adapter", "reward",
                  "rewardSeconds"});
        else
            Keys(j, place,
                 {"fill", "latencySeconds", "showFails", "paid", "adapter", "reward",
                  "rewardSeconds"});
        if (j.contains("fill"))
            b.fill = Bool(j["fill"], place + "/fill");
        if (j.contains("latencySeconds"))
            b.latencySeconds = Seconds(j["latencySeconds"], place + "/latencySeconds");
        if (j.contains("showFails"))
            b.showFails = Bool(j["showFails"], place + "/showFails");
        if (j.contains("adapter"))
            b.adapterClassName = Text(j["adapter"], place + "/adapter", false);
        if (j.contains("rewardSeconds"))
            b.rewardSeconds = Seconds(j["rewardSeconds"], place + "/rewardSeconds");
        if (j.contains("paid")) {
            const nlohmann::json& p = j["paid"];
            const std::string at = place + "/paid";
            Keys(p, at, {"micros", "currency", "precision"});
            if (p.contains("micros"))
                b.paid.valueMicros = Integer(p["micros"], at + "/micros");
            if (p.contains("currency"))
                b.paid.currencyCode = Text(p["currency"], at + "/currency", true);
            if (p.contains("precision")) {
                const std::string name = Text(p["precision"], at + "/precision", false);
                const auto precision = ParsePrecision(name);
                if (!precision)
                    Fail(at + "/precision", "unknown precision '" + name +
                                                "' (Unknown, Estimated, PublisherProvided or "
                                                "Precise)");
                b.paid.precision = *precision;
            }
        }
        if (j.contains("reward")) {
            const nlohmann::json& r = j["reward"];
            const std::string at = place + "/reward";
            Keys(r, at, {"type", "amount"});
            if (r.contains("type"))
                b.reward.type = Text(r["type"], at + "/type", true);
            if (r.contains("amount")) {
                if (!r["amount"].is_number())
                    Fail(at + "/amount", "expected a number");
                b.reward.amount = r["amount"].get<double>();
            }
        }
    }

    AdapterStatus Adapter(const nlohmann::json& j, const std::string& place) const {
        Keys(j, place, {"ready", "description", "latencyMillis"});
        AdapterStatus s;
        s.initializationState = AdapterStatus::State::Ready;
        s.description = "Ready";
        // Read before "description" because it also sets the fallback text: {"ready": false} alone
        // gives "Not ready", while a description in the file replaces either text. An empty object
        // leaves a ready adapter.
        if (j.contains("ready")) {
            const bool ready = Bool(j["ready"], place + "/ready");
            s.initializationState =
                ready ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady;
            s.description = ready ? "Ready" : "Not ready";
        }
        if (j.contains("description"))
            s.description = Text(j["description"], place + "/description", true);
        if (j.contains("latencyMillis")) {
            const long long ms = Integer(j["latencyMillis"], place + "/latencyMillis");
            // Compared while still a long long, since a number such as 3000000000 would not
            // survive the cast to a 32-bit int.
            if (ms < 0 || ms > std::numeric_limits<int>::max())
                Fail(place + "/latencyMillis", "out of range");
            s.latencyMillis = static_cast<int>(ms);
        }
        return s;
    }

private:
    std::string file_;
};

// JSON pointer escaping of a key ("a/b" -> "a~1b").
std::string PointerKey(const std::string& key) {
    std::string out;
    // One pass over the characters keeps the "~" of an added escape from being escaped again:
    // "a~/b" becomes "a~0~1b".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace

AdNetworkSettings AdNetworkSettings::Defaults() {
    AdNetworkSettings s;
    s.adapters["SimulatedAdapter"] = {AdapterStatus::State::Ready, "Ready", 0};
    const std::pair<const char*, AdFormat> units[] = {
        {"sim-banner", AdFormat::Banner},
        {"sim-native-banner", AdFormat::Native},
        {"sim-static", AdFormat::Static},
        {"sim-interstitial", AdFormat::Interstitial},
        {"sim-rewarded", AdFormat::Rewarded},
        {"sim-rewarded-interstitial", AdFormat::RewardedInterstitial},
        {"sim-app-open", AdFormat::AppOpen},
    };
    // Each unit holds its own copy of the behaviour, so changing s.defaults later does not reach
    // it.
    for (const auto& [id, format] : units)
        s.units[id] = {format, s.defaults};
    return s;
}

std::string AdNetworkSettings::DefaultPath() {
    return ResourceLibrary::DataDir() + "/adnetwork.json";
}

AdNetworkSettings AdNetworkSettings::LoadFile(const std::string& path) {
    nlohmann::json doc;
    // A document that cannot be parsed reaches the caller as the same exception type as one with a
    // refused value.
    try {
        doc = DocumentLoader::Parse(path);
    } catch (const DocumentError& e) {
        throw AdSettingsError(e.what());
    }
    return FromJson(doc, path);
}

AdNetworkSettings AdNetworkSettings::FromJson(const nlohmann::json& doc, const std::string& file) {
    const SettingsReader read(file);
    read.Keys(doc, "",
              {"initializationSeconds", "fullScreenTakesFocus", "adapters", "defaults", "units"});
    // Whatever the document leaves out keeps its built-in value, so {} gives the same settings as
    // Defaults().
    AdNetworkSettings s = Defaults();
    if (doc.contains("initializationSeconds"))
        s.initializationSeconds =
            read.Seconds(doc["initializationSeconds"], "/initializationSeconds");
    if (doc.contains("fullScreenTakesFocus"))
        s.fullScreenTakesFocus = read.Bool(doc["fullScreenTakesFocus"], "/fullScreenTakesFocus");
    if (doc.contains("adapters")) {
        const nlohmann::json& a = doc["adapters"];
        if (!a.is_object() || a.empty())
            read.Fail("/adapters", "expected an object of one or more adapters by class name");
        // The file's adapters replace the built-in one instead of joining it: a file naming only
        // "X" leaves just "X". As an empty object was refused above, the list cannot end up empty.
        s.adapters.clear();
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (it.key().empty())
                read.Fail("/adapters", "an adapter needs a class name");
            s.adapters[it.key()] = read.Adapter(it.value(), "/adapters/" + PointerKey(it.key()));
        }
    }
    // Units not named in the file take the file's defaults too.
    std::map<std::string, AdUnitSetting> units;
    if (doc.contains("defaults"))
        read.Behaviour(doc["defaults"], "/defaults", s.defaults, false);
    // Runs after the file's defaults are read, because the units in s still carry the built-in
    // behaviour. Only the format is kept: with {"fill": false} as defaults, "sim-banner" stays a
    // banner and no longer fills.
    for (auto& [id, unit] : s.units)
        units[id] = {unit.format, s.defaults};
    if (doc.contains("units")) {
        const nlohmann::json& u = doc["units"];
        if (!u.is_object())
            read.Fail("/units", "expected an object of units by ad unit id");
        for (auto it = u.begin(); it != u.end(); ++it) {
            const std::string place = "/units/" + PointerKey(it.key());
            if (it.key().empty())
                read.Fail("/units", "an ad unit id must not be empty");
            const nlohmann::json& j = it.value();
            AdUnitSetting unit;
            // A unit already in the map may leave out "format" and starts from its entry there; a
            // new id has to name one.
            if (auto known = units.find(it.key()); known != units.end())
                unit = known->second;
            else if (!j.is_object() || !j.contains("format"))
                read.Fail(place, "a unit the network does not know needs \"format\"");
            // A known unit can be given another format here. If its value is not an object, this
            // block is skipped and Behaviour refuses the value through Keys.
            if (j.is_object() && j.contains("format")) {
                const std::string name = read.Text(j["format"], place + "/format", false);
                const auto format = ParseAdFormat(name);
                // Adaptive is refused even when its name parses, so no unit is stored with that
                // format.
                if (!format || *format == AdFormat::Adaptive)
                    read.Fail(place + "/format",
                              "unknown format '" + name +
                                  "' (banner, native, static, interstitial, rewarded, "
                                  "rewarded-interstitial or app-open)");
                unit.format = *format;
            }
            read.Behaviour(j, place, unit.behaviour, true);
            units[it.key()] = unit;
        }
    }
    s.units = std::move(units);
    return s;
}

// Returns null for an unknown id. The pointer leads into the units map, so it must not be used
// after that entry is erased or the settings are destroyed.
const AdUnitSetting* AdNetworkSettings::Find(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    return it == units.end() ? nullptr : &it->second;
}

}  // namespace eng::adnet

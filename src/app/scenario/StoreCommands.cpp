#include "app/scenario/StoreCommands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioArgs.h"
#include "app/scenario/ScenarioCommandTable.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioValues.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

using Args = ScenarioCommandTable::Args;
using Type = eng::PreferenceStore::Type;

// Floats in the store are single precision and often computed by the game, so they seldom
// equal the float nearest to the decimal a script writes: they match within a ten-thousandth,
// or one part in a million where that is wider (a float holds about seven digits).
constexpr double kPrefFloatTolerance = 0.0001;
constexpr double kPrefFloatRelativeTolerance = 1e-6;

Type TypeArg(const std::string& text) {
    if (const std::optional<Type> type = ScenarioValues::ParseType(text))
        return *type;
    throw ScenarioAbort::CannotRun("TYPE must be int, float or string, not " +
                                   ScenarioValues::Quote(text));
}

void SetPref(eng::PreferenceStore& prefs, const Args& a) {
    switch (TypeArg(a[1])) {
        case Type::Int:
            prefs.SetInt(a[0], ScenarioArgs::Int(a[2], "VALUE"));
            break;
        case Type::Float: {
            const double value = ScenarioArgs::Number(a[2], "VALUE");
            // The store keeps single precision: a larger value would be stored as infinite.
            if (std::fabs(value) > std::numeric_limits<float>::max())
                throw ScenarioAbort::CannotRun("VALUE " + a[2] + " is beyond the range of a float");
            prefs.SetFloat(a[0], static_cast<float>(value));
            break;
        }
        case Type::String:
            prefs.SetString(a[0], a[2]);
            break;
    }
}

// The TYPE must be the stored one: an int key read as float fails, and so on.
void ExpectPref(const eng::PreferenceStore& prefs, const Args& a) {
    const std::string& key = a[0];
    const Type type = TypeArg(a[1]);
    bool holds = false;
    const bool sameType = prefs.TypeOf(key) == type;
    switch (type) {
        case Type::Int:
            holds = ScenarioArgs::Int(a[2], "VALUE") == prefs.GetInt(key) && sameType;
            break;
        case Type::Float: {
            const double want = ScenarioArgs::Number(a[2], "VALUE");
            const double tolerance =
                std::max(kPrefFloatTolerance, kPrefFloatRelativeTolerance * std::fabs(want));
            holds = std::fabs(prefs.GetFloat(key) - want) <= tolerance + 1e-7 && sameType;
            break;
        }
        case Type::String:
            holds = a[2] == prefs.GetString(key) && sameType;
            break;
    }
    if (!holds)
        throw ScenarioAbort::Failed(ScenarioValues::DescribePref(prefs, key));
}

}  // namespace

void StoreCommands::Add(ScenarioCommandTable& t, ScenarioContext& run) {
    t.Add("set-pref", {"KEY", "TYPE", "VALUE"}, [&run](const Args& a) { SetPref(run.prefs(), a); });
    t.Add("expect-pref", {"KEY", "TYPE", "VALUE"},
          [&run](const Args& a) { ExpectPref(run.prefs(), a); });
    t.Add("expect-no-pref", {"KEY"}, [&run](const Args& a) {
        if (run.prefs().HasKey(a[0]))
            throw ScenarioAbort::Failed(ScenarioValues::DescribePref(run.prefs(), a[0]));
    });
}

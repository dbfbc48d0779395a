// Paid impressions: one engine event each, or running totals per kind in the preference
// store reported to the Firebase-shaped back end each time one reaches 0.01.
#include <charconv>

#include "analytics/Decimal.h"
#include "analytics/VantorAnalysisManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/analytics/EngineAnalyticsClient.h"
#include "platform/services/analytics/FirebaseAnalyticsClient.h"

namespace {

using analytics::Decimal;

std::string getAdValue(const std::string& str) {
    // A kind with no stored total reads as "0", which parses normally, so its first report does
    // not trigger the warning meant for damaged text.
    return eng::PlayerPrefs::GetString("tROAS" + str, "0");
}

void setAdValue(const std::string& str, const std::string& val) {
    // The total is kept as decimal text, so it is read back exactly and no binary rounding builds
    // up over many small additions.
    eng::PlayerPrefs::SetString("tROAS" + str, val);
}

}  // namespace

void VantorAnalysisManager::PaidAdAnalytics(const std::string& adString,
                                            const PaidImpression& impression) {
    // The hook is empty while no controller has published one, and calling an empty std::function
    // throws, so that is tested first.
    if (!sendAdPaidEvents || !sendAdPaidEvents())
        return;
    eng::MainThreadDispatcher& dispatcher = world().dispatcher();
    if (dispatcher.IsMainThread()) {
        ReportRevenue(adString, impression);
        return;
    }
    // The totals live in the preference store, which belongs to the main thread; the
    // dispatcher's queue keeps the reports in order, so each read-add-write runs alone.
    eng::Ref<VantorAnalysisManager> self(this);
    // The text and the impression are captured by value, because the caller's references may be
    // gone when the queue runs. The manager may be gone too, hence the test of self inside.
    dispatcher.Post([self, adString, impression] {
        if (self)
            self->ReportRevenue(adString, impression);
    });
}

void VantorAnalysisManager::ReportRevenue(const std::string& adString,
                                          const PaidImpression& impression) {
    // The engine gets each impression on its own with the raw micros and keeps no total. Only
    // FIREBASE goes on to the code below the switch.
    switch (analyticsType) {
        case AnalyticsType::ENGINE:
            AddEngineEvent("paid_ad_impressions",
                           {{"valueMicros", std::to_string(impression.valueMicros)},
                            {"currency", impression.currencyCode.value_or("")},
                            {"precision", impression.precision.value_or("")},
                            {"network", impression.adapterClassName.value_or("")}});
            return;
        case AnalyticsType::NONE:
            eng::Log::Info("No analytics sent");
            return;
        case AnalyticsType::FACEBOOK:
            return;
        case AnalyticsType::FIREBASE:
            break;
    }
    const float micros = static_cast<float>(impression.valueMicros);
    // 1234 micros become 0.001234, held to at most seven significant digits; from here on the
    // arithmetic is decimal.
    const Decimal revenue = Decimal::FromFloat(micros / 1000000.0f);
    eng::Log::Info("currentImpressionRevenue    " + revenue.ToString());

    const std::string stored = getAdValue(adString);
    std::optional<Decimal> previous = Decimal::Parse(stored);
    if (!previous) {
        // Kept in the log so no revenue is lost silently; the total starts again from 0.
        eng::Log::Warning("The stored revenue total \"tROAS" + adString + "\" = \"" + stored +
                          "\" is not a number; it is set aside and the total starts from 0");
        previous = Decimal();
    }
    eng::Log::Info("previousTroasCache    " + previous->ToString());

    std::optional<Decimal> total = previous->Plus(revenue);
    if (!total) {
        eng::Log::Warning("The revenue total of " + adString + " is out of range; kept as it was");
        return;
    }
    eng::Log::Info("currentTroasCache    " + total->ToString());

    // Parsed from text so that the limit is exactly 0.01, which a float could not hold; the
    // literal is valid, so the result is never null.
    static const Decimal threshold = *Decimal::Parse("0.01");
    // With 0.004 stored, a revenue of 0.005 gives 0.009, which is only saved. A further 0.002
    // gives 0.011, which is sent. A total of exactly 0.01 is sent too.
    if (*total < threshold) {
        setAdValue(adString, total->ToString());
        return;
    }
    // The value is the whole accumulated total, while currency, precision and network are those of
    // the impression that brought it to the limit.
    const bool sent = TryFirebase([&](eng::FirebaseAnalyticsClient& c) {
        c.LogEvent("paid_ad_impressions_new",
                   {{"value", total->ToDouble()},
                    {"currency", impression.currencyCode.value_or("")},
                    {"precision", impression.precision.value_or("")},
                    {"network", impression.adapterClassName.value_or("")}});
    });
    // The total goes back to 0 only after a send that raised no error; resetting earlier would
    // wipe the stored amount when the send fails.
    if (sent)
        setAdValue(adString, "0");
}

/*
 * Turns the LogEvent forms into a name with a parameter list, checks that against the limits and
 * hands it to the recorder. A breach of the limits is logged and does not hold the event back.
 */
#include "platform/services/analytics/FirebaseAnalyticsClient.h"

#include "platform/core/Log.h"
#include "platform/services/analytics/AnalyticsError.h"
#include "platform/services/analytics/AnalyticsLimits.h"
#include "platform/services/analytics/EventRecorder.h"

namespace eng {

void FirebaseAnalyticsClient::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void FirebaseAnalyticsClient::LogEvent(const std::string& name, const std::string& param,
                                       const std::string& value) {
    LogEvent(name, {{param, value}});
}

void FirebaseAnalyticsClient::LogEvent(const std::string& name, const std::string& param,
                                       double value) {
    LogEvent(name, {{param, value}});
}

void FirebaseAnalyticsClient::LogEvent(const std::string& name,
                                       std::vector<AnalyticsParam> params) {
    // Comes first, so a send made to fail neither records the event nor uses up its one warning.
    if (failing_)
        throw AnalyticsError("analytics send of \"" + name + "\" failed (made to fail)");
    auto problems = AnalyticsLimits::Check(name, params);
    if (!problems.empty()) {
        std::lock_guard lock(mutex_);
        // The insert succeeds once per name, so later problems of the same event stay silent, even
        // different ones.
        if (warned_.insert(name).second)
            for (const auto& problem : problems)
                Log::Warning("Analytics limit: " + problem);
    }
    // Outside the lock, which guards the warned names; the parameters are moved away, so the check
    // has to come before.
    recorder_.Record(kBackend, name, std::move(params));
}

}  // namespace eng

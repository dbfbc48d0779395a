/*
 * Turns the dictionary's entries, in their order, into text parameters and passes them to the
 * recorder under this back end's name.
 */
#include "platform/services/analytics/EngineAnalyticsClient.h"

#include <vector>

#include "platform/services/analytics/AnalyticsError.h"
#include "platform/services/analytics/EventRecorder.h"

namespace eng {

void EngineAnalyticsClient::CustomEvent(const std::string& name, const Dictionary& data) {
    // Thrown before anything is recorded, so a failed send uses up no sequence number.
    if (failing_)
        throw AnalyticsError("analytics send of \"" + name + "\" failed (made to fail)");
    std::vector<AnalyticsParam> params;
    params.reserve(data.size());
    for (const auto& [key, value] : data)
        params.push_back({key, value});
    recorder_.Record(kBackend, name, std::move(params));
}

}  // namespace eng

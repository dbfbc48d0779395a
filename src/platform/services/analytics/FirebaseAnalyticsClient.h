#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/services/analytics/AnalyticsEvent.h"

namespace eng {

class EventRecorder;

// The analytics back end of named events with ordered parameters (text or double). Each
// event goes to the event log as sent; an event the service would drop or cut by its limits
// (AnalyticsLimits) is sent anyway and warned of once per event name.
class FirebaseAnalyticsClient {
public:
    static constexpr const char* kBackend = "firebase";

    explicit FirebaseAnalyticsClient(EventRecorder& recorder) : recorder_(recorder) {}

    // Each raises AnalyticsError while the client is made to fail.
    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::string& param, const std::string& value);
    void LogEvent(const std::string& name, const std::string& param, double value);
    void LogEvent(const std::string& name, std::vector<AnalyticsParam> params);

    // Failure injection for tests and scenarios: from now on sends raise AnalyticsError.
    void SetFailing(bool failing) { failing_ = failing; }

private:
    EventRecorder& recorder_;
    std::atomic<bool> failing_{false};
    std::mutex mutex_;
    std::set<std::string> warned_;
};

}  // namespace eng

#pragma once

#include <atomic>
#include <map>
#include <string>

namespace eng {

class EventRecorder;

// The engine's analytics back end: named events with a dictionary of text-keyed text
// values, logged in key order.
class EngineAnalyticsClient {
public:
    static constexpr const char* kBackend = "engine";

    explicit EngineAnalyticsClient(EventRecorder& recorder) : recorder_(recorder) {}

    // Raises AnalyticsError while the client is made to fail.
    void CustomEvent(const std::string& name, const std::map<std::string, std::string>& data);

    // Failure injection for tests and scenarios: from now on sends raise AnalyticsError.
    void SetFailing(bool failing) { failing_ = failing; }

private:
    EventRecorder& recorder_;
    std::atomic<bool> failing_{false};
};

}  // namespace eng

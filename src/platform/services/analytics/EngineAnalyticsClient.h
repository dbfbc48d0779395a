#pragma once

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class EventRecorder;

// The engine's analytics back end: named events with a dictionary of text-keyed text
// values, logged in the order the entries were given.
class EngineAnalyticsClient {
public:
    static constexpr const char* kBackend = "engine";
    using Dictionary = std::vector<std::pair<std::string, std::string>>;

    explicit EngineAnalyticsClient(EventRecorder& recorder) : recorder_(recorder) {}

    // Raises AnalyticsError while the client is made to fail.
    void CustomEvent(const std::string& name, const Dictionary& data);

    // Failure injection for tests and scenarios: from now on sends raise AnalyticsError.
    void SetFailing(bool failing) { failing_ = failing; }

private:
    EventRecorder& recorder_;
    std::atomic<bool> failing_{false};
};

}  // namespace eng

#pragma once

#include <string>
#include <vector>

#include "platform/services/analytics/AnalyticsEvent.h"

namespace eng {

// The limits the analytics service enforces by dropping or cutting what it receives: event
// and parameter names of at most 40 letters, digits and underscores starting with a letter,
// none starting with a reserved prefix; at most 25 parameters; text values of at most 100
// characters. Our client sends events as they are and warns of what the service would do.
struct AnalyticsLimits {
    static constexpr size_t kMaxNameLength = 40;
    static constexpr size_t kMaxParams = 25;
    static constexpr size_t kMaxTextLength = 100;

    // What the service would drop or cut of this event, one text each; empty when nothing.
    static std::vector<std::string> Check(const std::string& name,
                                          const std::vector<AnalyticsParam>& params);
};

}  // namespace eng

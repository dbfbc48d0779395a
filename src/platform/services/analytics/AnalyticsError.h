#pragma once

#include <stdexcept>

namespace eng {

// What an analytics client raises when a send fails.
class AnalyticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng

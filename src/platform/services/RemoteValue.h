#pragma once

#include <string>
#include <utility>

namespace eng {

// One remote configuration value: the text the server delivered. A key the service does not
// hold reads as an empty value, which is false, 0 and "".
class RemoteValue {
public:
    RemoteValue() = default;
    explicit RemoteValue(std::string text) : text_(std::move(text)), present_(true) {}

    const std::string& StringValue() const { return text_; }
    // "true", "1", "yes", "y" and "on" (any case) are true; everything else is false.
    bool BooleanValue() const;
    // The text as a number ("C" locale); 0 when it is not one.
    double DoubleValue() const;
    long long LongValue() const;
    // False for a key the service does not hold.
    bool present() const { return present_; }

    bool operator==(const RemoteValue&) const = default;

private:
    std::string text_;
    bool present_ = false;
};

}  // namespace eng

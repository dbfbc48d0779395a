#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the advertisement network reports of one paid impression, as the revenue report
// reads it: the value in micros, its currency and precision (the network's member name,
// e.g. "Precise") and the class name of the adapter that served it. The texts are absent
// when the network gives none.
struct PaidImpression {
    std::int64_t valueMicros = 0;
    std::optional<std::string> currencyCode;
    std::optional<std::string> precision;
    std::optional<std::string> adapterClassName;
};

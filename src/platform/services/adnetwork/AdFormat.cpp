/*
 * Maps ad formats to names and back. The switch in AdFormatName is the only table of names, and
 * parsing compares a word with its result for each format, so both directions agree.
 */
#include "platform/services/adnetwork/AdFormat.h"

namespace eng::adnet {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Adaptive:
            return "adaptive";
        case AdFormat::Native:
            return "native";
        case AdFormat::Static:
            return "static";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded-interstitial";
        case AdFormat::AppOpen:
            return "app-open";
    }
    // Reached only by a value outside the enumeration.
    return "banner";
}

std::vector<AdFormat> AllAdFormats() {
    std::vector<AdFormat> all;
    // Relies on the enumerators running from 0 without gaps and on kAdFormatCount matching them; a
    // format beyond the count could not be parsed.
    for (int i = 0; i < kAdFormatCount; ++i)
        all.push_back(static_cast<AdFormat>(i));
    return all;
}

std::optional<AdFormat> ParseAdFormat(const std::string& name) {
    for (AdFormat f : AllAdFormats()) {
        // Case matters: "Banner" is not found.
        if (name == AdFormatName(f))
            return f;
    }
    return std::nullopt;
}

std::optional<std::vector<AdFormat>> ParseAdFormats(const std::string& word) {
    if (word == "all")
        return AllAdFormats();
    if (auto f = ParseAdFormat(word))
        return std::vector<AdFormat>{*f};
    return std::nullopt;
}

}  // namespace eng::adnet

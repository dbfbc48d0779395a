#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng::adnet {

// The formats the simulated network tells apart when it is set up and counted. An adaptive
// banner uses a banner unit with an adaptive size; static and interstitial are two units of
// the interstitial format.
enum class AdFormat {
    Banner,
    Adaptive,
    Native,
    Static,
    Interstitial,
    Rewarded,
    RewardedInterstitial,
    AppOpen,
};
inline constexpr int kAdFormatCount = 8;

// "banner", "adaptive", "native", "static", "interstitial", "rewarded",
// "rewarded-interstitial", "app-open".
const char* AdFormatName(AdFormat format);
std::optional<AdFormat> ParseAdFormat(const std::string& name);
// One format's name, or "all" for every format; nothing for an unknown word.
std::optional<std::vector<AdFormat>> ParseAdFormats(const std::string& word);
std::vector<AdFormat> AllAdFormats();

}  // namespace eng::adnet

/*
 * Finds a flag by name, reads it as text at that moment and compares the text with the script's
 * word. The table maps names to small reader functions instead of values, so it is built once and
 * still sees later changes. Readers of controller fields go through the current controller and
 * fail without one; those of AdConstants read its static variables directly.
 */
#include "app/scenario/AdFlags.h"

#include <functional>
#include <map>

#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioValues.h"

namespace {

using Reader = std::function<std::string()>;

// std::to_string would turn a bool into 1 or 0, which the script's true and false would not match.
std::string Text(bool b) {
    return b ? "true" : "false";
}

// Asks for the instance on every read, so no reader keeps a pointer to a controller that has since
// been replaced.
AdController& Controller() {
    if (AdController* c = AdController::instance)
        return *c;
    throw ScenarioAbort::Failed("no advertisement controller");
}

template <class T>
Reader Of(T AdController::*field) {
    // Captures which member to read, not an object, so the table can be built while no controller
    // exists. The branch is picked at compile time: a bool becomes true or false, a number its
    // digits.
    return [field] {
        if constexpr (std::is_same_v<T, bool>)
            return Text(Controller().*field);
        else
            return std::to_string(Controller().*field);
    };
}

Reader Flag(const bool& flag) {
    // Refers to the variable itself, so each read gives its current value. The argument must live
    // as long as the table, as a static member does; a temporary would dangle.
    return [&flag] { return Text(flag); };
}

const std::map<std::string, Reader>& Readers() {
    using C = AdController;
    // The first entry tests the pointer instead of calling Controller(), so a missing controller
    // reads as false there and does not throw.
    static const std::map<std::string, Reader> readers = {
        {"instance", [] { return Text(AdController::instance != nullptr); }},
        {"canShowAds", Of(&C::canShowAds)},
        {"isFirstAdsFlowdone", Of(&C::isFirstAdsFlowdone)},
        {"methodstobeloaded", [] { return Controller().QueueText(); }},
        {"staticAdCount", Of(&C::staticAdCount)},
        {"cur_AdType", [] { return std::string(C::AdTypeName(Controller().cur_AdType)); }},
        {"deviceSettingMode",
         [] { return std::string(C::DeviceSettingName(Controller().deviceSettingMode)); }},
        {"isStaticAdBeingRequested", Of(&C::isStaticAdBeingRequested)},
        {"isInterstitialAdBeingRequested", Of(&C::isInterstitialAdBeingRequested)},
        {"isRewardedAdBeingRequested", Of(&C::isRewardedAdBeingRequested)},
        {"isRewardedInterstitialAdBeingRequested", Of(&C::isRewardedInterstitialAdBeingRequested)},
        {"isOpenAdBeingRequested", Of(&C::isOpenAdBeingRequested)},
        {"isBannerAdBeingRequested", Of(&C::isBannerAdBeingRequested)},
        {"isAdaptiveBannerBeingRequested", Of(&C::isAdaptiveBannerBeingRequested)},
        {"isNativeBannerAdBeingRequested", Of(&C::isNativeBannerAdBeingRequested)},
        {"isStaticAdLoaded", Of(&C::isStaticAdLoaded)},
        {"isInterstitialLoaded", Of(&C::isInterstitialLoaded)},
        {"isRewardedAdLoaded", Of(&C::isRewardedAdLoaded)},
        {"isRewardedInterstitialLoaded", Of(&C::isRewardedInterstitialLoaded)},
        {"useRemoteConfig", Of(&C::useRemoteConfig)},
        {"showLogs", Of(&C::showLogs)},
        {"sendAdPaidEvents", Of(&C::sendAdPaidEvents)},
        {"showCrossPromotions", Of(&C::showCrossPromotions)},
        {"showBannerBackground", Of(&C::showBannerBackground)},
        {"isInternetAvaialble", Flag(AdConstants::isInternetAvaialble)},
        {"isInternetBeingChecked", Flag(AdConstants::isInternetBeingChecked)},
        {"shouldShowRateMenu", Flag(AdConstants::shouldShowRateMenu)},
        {"isLowEndDevice", Flag(AdConstants::isLowEndDevice)},
        {"limitAds", Flag(AdConstants::limitAds)},
        {"showBannerAd", Flag(AdConstants::showBannerAd)},
        {"showAdaptiveBannerAd", Flag(AdConstants::showAdaptiveBannerAd)},
        {"showNativeBannerAd", Flag(AdConstants::showNativeBannerAd)},
        {"showStaticAd", Flag(AdConstants::showStaticAd)},
        {"showInterstitialAd", Flag(AdConstants::showInterstitialAd)},
        {"showRewardedAd", Flag(AdConstants::showRewardedAd)},
        {"showRewardedInterstitialAd", Flag(AdConstants::showRewardedInterstitialAd)},
        {"showAppOpenAd", Flag(AdConstants::showAppOpenAd)},
        {"sawRewarded", Flag(AdConstants::sawRewarded)},
        {"isRewardedAdClosed", Flag(AdConstants::isRewardedAdClosed)},
        {"IsAdWasShowing", Flag(AdConstants::IsAdWasShowing)},
    };
    return readers;
}

}  // namespace

void AdFlags::Expect(const std::string& name, const std::string& value) {
    const auto reader = Readers().find(name);
    if (reader == Readers().end())
        throw ScenarioAbort::CannotRun("no flag named " + ScenarioValues::Quote(name));
    const std::string found = reader->second();
    // Texts are compared, not numbers, so "03" does not match a count of 3.
    if (found != value)
        throw ScenarioAbort::Failed(name + " is " + found);
}

/*
 * Takes a snapshot of the controller's slots and turns a slot into a single state with a printable
 * name. Read gathers the raw flags, the caller adds what it knows about the screen, StateOf picks
 * one state from them and StateName words it. Nothing here changes the controller, and a snapshot
 * does not follow later changes.
 */
#include "ads/inspect/SlotInspector.h"

#include <algorithm>

#include "ads/controller/AdController.h"

namespace {

using AdType = AdController::AdType;

bool Queued(const AdController& c, AdType type) {
    return std::find(c.methodstobeloaded.begin(), c.methodstobeloaded.end(), type) !=
           c.methodstobeloaded.end();
}

// A slot without an ad object counts as not loaded, so Read can pass the pointers on unchecked.
bool Loaded(const eng::adnet::FullScreenAd* ad) {
    return ad && ad->CanShowAd();
}

}  // namespace

// Banner and adaptive share one unit id. The three banner kinds report queued as false without a
// search, and hold something as soon as their view exists, whether or not it has loaded.
std::array<SlotInspector::Slot, SlotInspector::kSlots> SlotInspector::Read(const AdController& c) {
    return {{
        {"banner", c.ANDROID_Banner, false, c.isBannerAdBeingRequested, c.bannerView != nullptr},
        {"adaptive", c.ANDROID_Banner, false, c.isAdaptiveBannerBeingRequested,
         c.adaptiveBannerView != nullptr},
        {"native", c.ANDROID_NativeBanner, false, c.isNativeBannerAdBeingRequested,
         c.nativeBannerView != nullptr},
        {"static", c.ANDROID_Static, Queued(c, AdType::STATIC), c.isStaticAdBeingRequested,
         Loaded(c.staticAd())},
        {"interstitial", c.ANDROID_Interstitial, Queued(c, AdType::INTERSTITIAL),
         c.isInterstitialAdBeingRequested, Loaded(c.interstitialAd())},
        {"rewarded", c.ANDROID_Rewarded, Queued(c, AdType::REWARDED), c.isRewardedAdBeingRequested,
         Loaded(c.rewardedAd())},
        {"rewarded-interstitial", c.ANDROID_Rewarded_Interstitial,
         Queued(c, AdType::REWARDED_INTERSTITIAL), c.isRewardedInterstitialAdBeingRequested,
         Loaded(c.rewardedInterstitialAd())},
        {"app-open", c.ANDROID_OPEN_ADS, Queued(c, AdType::OPEN_AD), c.isOpenAdBeingRequested,
         c.IsAdAvailable()},
    }};
}

// The flags may overlap, so the order of the tests decides. A banner with a view and a running
// request gives Loading even when hidden is true; once the request ends, the same slot gives
// Hidden.
SlotInspector::State SlotInspector::StateOf(const Slot& slot, bool onScreen, bool hidden) {
    if (onScreen)
        return State::Showing;
    if (slot.loading)
        return State::Loading;
    if (slot.queued)
        return State::Queued;
    if (slot.holds)
        return hidden ? State::Hidden : State::Ready;
    return State::Empty;
}

const char* SlotInspector::StateName(State state) {
    switch (state) {
        case State::Queued:
            return "queued";
        case State::Loading:
            return "loading";
        case State::Ready:
            return "ready";
        case State::Showing:
            return "showing";
        case State::Hidden:
            return "hidden";
        // Leaves the switch for the final return, which also answers for a value outside the
        // enumeration.
        case State::Empty:
            break;
    }
    return "empty";
}

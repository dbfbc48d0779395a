/*
 * Turns the present state of the advertisement controller and the simulated network into named
 * text rows, computed anew on each call with nothing stored. Rows reads the slots once and hands
 * the same snapshot to the verdict and to the slot rows, so the two agree. One number serves as
 * slot index, as AdFormat value and as position in the inspector's array; the casts here depend on
 * those orders staying equal.
 */
#include "app/overlay/AdsPanel.h"

#include <cstring>
#include <optional>

#include "ads/controller/AdController.h"
#include "ads/inspect/SlotInspector.h"
#include "ads/util/AdConstants.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"
#include "platform/services/adnetwork/SimulatedAdNetwork.h"

namespace {

using eng::adnet::AdActivity;
using eng::adnet::AdFormat;
using F = OverlayFormat;
using AdType = AdController::AdType;

// Without a simulated network a default activity is returned, so callers need no branch of their
// own.
AdActivity ActivityOf(const eng::adnet::SimulatedAdNetwork* network, int slot) {
    return network ? network->Activity(static_cast<AdFormat>(slot)) : AdActivity{};
}

// The slot that serves a kind the game asks ShowAd for.
int SlotOf(const AdController::ShowDecision& d) {
    // Tested before the kind: an INTERSTITIAL request served as static must be looked up in the
    // Static slot, not in the one it asked for.
    if (d.servedAsStatic)
        return static_cast<int>(AdFormat::Static);
    switch (d.kind) {
        case AdType::STATIC:
            return static_cast<int>(AdFormat::Static);
        case AdType::INTERSTITIAL:
            return static_cast<int>(AdFormat::Interstitial);
        case AdType::REWARDED:
            return static_cast<int>(AdFormat::Rewarded);
        case AdType::REWARDED_INTERSTITIAL:
            return static_cast<int>(AdFormat::RewardedInterstitial);
        case AdType::OPEN_AD:
            break;
    }
    // Reached by OPEN_AD. The switch has no default, so a compiler can warn when a new kind is not
    // handled.
    return static_cast<int>(AdFormat::AppOpen);
}

// Any of these three as the last callback means that an ad did reach the screen.
bool Shown(const std::string& callback) {
    return callback == "opened" || callback == "closed" || callback == "earned reward";
}

// Goes from the earliest cause to the latest: a test that refused, then a kind that needs no
// loaded slot, then the slot's own state. The first that applies ends the text.
std::string WhyNot(const AdController& c, const eng::adnet::SimulatedAdNetwork* network,
                   const std::array<SlotInspector::Slot, SlotInspector::kSlots>& slots) {
    // refusedBy and fallback are C strings that may be null, so both are tested before use, and
    // fallback is compared by content rather than by pointer.
    const AdController::ShowDecision& d = c.lastShowDecision;
    std::string text = "Why not: " + c.ShowDecisionText();
    if (d.refusedBy) {
        text += std::string(" (the test ") + d.refusedBy + " failed)";
        return text;
    }
    // Only these formats show from a slot loaded beforehand; the rewarded kinds load on demand.
    if (!d.fallback || (std::strcmp(d.fallback, "ShowInterstitialAd") != 0 &&
                        std::strcmp(d.fallback, "ShowStaticAd") != 0 &&
                        std::strcmp(d.fallback, "ShowAdIfAvailable") != 0))
        return text;
    // Every test passed and the kind went to its format: it shows only from a ready slot.
    const int slot = SlotOf(d);
    const AdActivity activity = ActivityOf(network, slot);
    const SlotInspector::State state =
        SlotInspector::StateOf(slots[slot], activity.onScreen, activity.hidden);
    // The last callback counts too, because a slot whose ad was shown and closed may no longer be
    // ready, although nothing went wrong.
    if (state == SlotInspector::State::Ready || state == SlotInspector::State::Showing ||
        Shown(activity.lastCallback)) {
        return text + " (the " + slots[slot].name + " slot had an ad)";
    }
    // Rows searches for the words "slot not ready" to colour the row as a warning; change both
    // places together.
    text += std::string(" | slot not ready: ") + slots[slot].name + " is " +
            SlotInspector::StateName(state) + ", last callback " +
            (activity.lastCallback.empty() ? "none" : activity.lastCallback);
    // ShowAdIfAvailable is left out, so an app-open ad gets no cross promotion text.
    if (std::strcmp(d.fallback, "ShowInterstitialAd") == 0 ||
        std::strcmp(d.fallback, "ShowStaticAd") == 0) {
        text += std::string(" -> ShowCrossPromo(false), cross promotion ") +
                (c.CanShowCrossPromotions() ? "on" : "off") + ", the slot loads again";
    }
    return text;
}

std::string SlotText(const SlotInspector::Slot& slot, const AdActivity& a) {
    const SlotInspector::State state = SlotInspector::StateOf(slot, a.onScreen, a.hidden);
    std::string text = std::string(slot.name) + ": " + SlotInspector::StateName(state);
    text += " | unit " + (slot.unitId.empty() ? std::string("(none)") : slot.unitId);
    text += " | last load " + F::Seconds(a.lastRequestAt);
    // The moment is added only when a callback has come, so a fresh slot reads "none" with no time
    // after it.
    text += " | last callback " + (a.lastCallback.empty()
                                       ? std::string("none")
                                       : a.lastCallback + " at " + F::Seconds(a.lastCallbackAt));
    text += " | loads " + std::to_string(a.requests) + ", shows " + std::to_string(a.shows);
    return text;
}

const char* PreviousRewarded() {
    switch (AdConstants::previousRewardedAdShown) {
        case AdConstants::RewardedAdsShowState::Rewarded:
            return "Rewarded";
        case AdConstants::RewardedAdsShowState::RewardedInterstitial:
            return "RewardedInterstitial";
        case AdConstants::RewardedAdsShowState::None:
            break;
    }
    return "None";
}

}  // namespace

// Rows names its slot rows through this function, so a lookup by name follows any change of the
// prefix.
std::string AdsPanel::SlotRowName(const char* format) {
    return std::string("OverlaySlot-") + format;
}

OverlayRows AdsPanel::Rows(const OverlaySources& sources) {
    // Looked up on each call, since a run may have no controller; one warning row then replaces
    // the whole panel.
    const AdController* c = AdController::instance;
    if (!c)
        return {{"OverlayWhyNot", "No advertisement controller in this run", true}};
    const eng::adnet::SimulatedAdNetwork* network = OverlaySources::NetworkOf(sources.world);
    const auto slots = SlotInspector::Read(*c);

    OverlayRows rows;
    const std::string why = WhyNot(*c, network, slots);
    // A warning covers both a refusal by a test and a request that passed the tests but found its
    // slot empty.
    const bool refused =
        c->lastShowDecision.refusedBy != nullptr || why.find("slot not ready") != std::string::npos;
    rows.push_back({"OverlayWhyNot", why, refused});
    rows.push_back(
        {"OverlayFlags",
         F::Join({std::string("canShowAds ") + F::YesNo(c->canShowAds),
                  std::string("isFirstAdsFlowdone ") + F::YesNo(c->isFirstAdsFlowdone),
                  std::string("IsAdWasShowing ") + F::YesNo(AdConstants::IsAdWasShowing)})});
    // The cap is described at the present real time, but the warning reflects the last request, so
    // the two can differ once time has passed.
    rows.push_back(
        {"OverlayCap",
         c->fullScreenCap.Describe(c->FullScreenCapLimits(), sources.world.clock().realTime),
         c->lastShowDecision.capped});
    rows.push_back({"OverlayQueue", "methodstobeloaded: " + c->QueueText()});
    rows.push_back(
        {"OverlayReward",
         F::Join(
             {std::string("sawRewarded ") + F::YesNo(AdConstants::sawRewarded),
              std::string("sawCompleteRewardedAd ") + F::YesNo(AdConstants::sawCompleteRewardedAd),
              std::string("isRewardedAdClosed ") + F::YesNo(AdConstants::isRewardedAdClosed),
              std::string("previousRewardedAdShown ") + PreviousRewarded()})});
    for (int i = 0; i < SlotInspector::kSlots; ++i) {
        const AdActivity activity = ActivityOf(network, i);
        // Searching backwards from position 0 is a prefix test: "failed" followed by any text
        // matches, and "closed" does not.
        const bool failed = activity.lastCallback.rfind("failed", 0) == 0;
        rows.push_back({SlotRowName(slots[i].name), SlotText(slots[i], activity), failed});
    }
    return rows;
}

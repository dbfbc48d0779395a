/*
 * Carries out the overlay's actions by passing them to the world, its services, the ad controller
 * or the ad constants. The involved part is SetFill: it changes the simulated network, then brings
 * the format's slot back by a direct load or, when a load is already under way, by a one-time
 * handler on the failure hook. That handler posts the new load to the dispatcher. The controller
 * is reached through its static instance, which is checked before each use.
 */
#include "app/overlay/OverlayActions.h"

#include "ads/controller/AdController.h"
#include "ads/events/AdEventHooks.h"
#include "ads/inspect/SlotInspector.h"
#include "ads/util/AdConstants.h"
#include "app/overlay/OverlayRow.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/World.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/adnetwork/SimulatedAdNetwork.h"

namespace {

// Formats without a full-screen kind give an empty result, which SetFill takes as nothing to load.
std::optional<AdController::AdType> KindOf(eng::adnet::AdFormat format) {
    using F = eng::adnet::AdFormat;
    using K = AdController::AdType;
    switch (format) {
        case F::Static:
            return K::STATIC;
        case F::Interstitial:
            return K::INTERSTITIAL;
        case F::Rewarded:
            return K::REWARDED;
        case F::RewardedInterstitial:
            return K::REWARDED_INTERSTITIAL;
        case F::AppOpen:
            return K::OPEN_AD;
        default:
            return std::nullopt;
    }
}

// The failure report of each full-screen format the controller raises, where it has one.
AdEvent<>* LoadFailedHook(eng::adnet::AdFormat format) {
    using F = eng::adnet::AdFormat;
    switch (format) {
        case F::Static:
            return &AdEventHooks::staticAdLoadFailedMethod;
        case F::Interstitial:
            return &AdEventHooks::videoAdLoadFailedMethod;
        case F::Rewarded:
            return &AdEventHooks::rewardedAdLoadFailedMethod;
        case F::RewardedInterstitial:
            return &AdEventHooks::rewardedInterstitialAdLoadFailedMethod;
        default:
            return nullptr;
    }
}

// One load again after the failure of a load asked for while the fill was off. The new load
// waits for the next frame, so that the failed one has released the load queue first.
template <eng::adnet::AdFormat Format>
void LoadAgainAfterFailure() {
    // The handler takes itself off first, so one failure leads to one new load and a second
    // failure does not start a loop.
    LoadFailedHook(Format)->Remove(&LoadAgainAfterFailure<Format>);
    if (!AdController::instance)
        return;
    // The instance is looked up again inside the posted call, because the controller may be gone
    // by the time it runs.
    AdController::instance->world().dispatcher().Post([] {
        if (AdController::instance)
            AdController::instance->LoadAd(*KindOf(Format));
    });
}

// Turns a run-time format into a plain function that takes no arguments, as the hooks need; the
// same format gives the same address, so Remove can match an earlier Add. A format listed here
// must also have a hook in LoadFailedHook and a kind in KindOf, since the handler dereferences
// both unchecked.
void (*RetryHandler(eng::adnet::AdFormat format))() {
    using F = eng::adnet::AdFormat;
    switch (format) {
        case F::Static:
            return &LoadAgainAfterFailure<F::Static>;
        case F::Interstitial:
            return &LoadAgainAfterFailure<F::Interstitial>;
        case F::Rewarded:
            return &LoadAgainAfterFailure<F::Rewarded>;
        case F::RewardedInterstitial:
            return &LoadAgainAfterFailure<F::RewardedInterstitial>;
        default:
            return nullptr;
    }
}

}  // namespace

void OverlayActions::RaiseLowMemory(eng::World& world) {
    if (eng::DeviceInfo* device = world.services().device)
        device->RaiseLowMemory();
}

void OverlayActions::SetFocus(eng::World& world, bool hasFocus) {
    world.SendApplicationFocus(hasFocus);
}

std::optional<bool> OverlayActions::Fill(eng::World& world, eng::adnet::AdFormat format) {
    const eng::adnet::SimulatedAdNetwork* network = OverlaySources::NetworkOf(world);
    if (!network || !AdController::instance)
        return std::nullopt;
    // The slots are indexed by the format's integer value, so their order has to follow AdFormat;
    // SetFill relies on the same match.
    const auto slots = SlotInspector::Read(*AdController::instance);
    const auto behaviour = network->BehaviourFor(slots[static_cast<int>(format)].unitId, format);
    if (!behaviour)
        return std::nullopt;
    return behaviour->fill;
}

void OverlayActions::SetFill(eng::World& world, eng::adnet::AdFormat format, bool fills) {
    eng::adnet::SimulatedAdNetwork* network = OverlaySources::NetworkOf(world);
    if (!network)
        return;
    network->SetFill(format, fills);
    // A handler left from an earlier switch is removed before anything else. Switching the fill
    // off therefore cancels a waiting retry, and switching it on twice during one load does not
    // leave two.
    AdEvent<>* failed = LoadFailedHook(format);
    if (failed)
        failed->Remove(RetryHandler(format));
    AdController* c = AdController::instance;
    const std::optional<AdController::AdType> kind = KindOf(format);
    if (!fills || !c || !kind)
        return;
    // An empty full-screen slot loads again at once, so the next moment for an ad finds one.
    const SlotInspector::Slot slot = SlotInspector::Read(*c)[static_cast<int>(format)];
    // A slot that is loading gets the retry only if its format has a failure hook; app open has
    // none here, so its running load is left alone. A slot that holds an ad or is queued is not
    // touched.
    if (slot.loading && failed)
        failed->Add(RetryHandler(format));
    else if (!slot.holds && !slot.loading && !slot.queued)
        c->LoadAd(*kind);
}

void OverlayActions::FetchRemoteConfigAgain() {
    if (AdController::instance)
        AdController::instance->LowDeviceCheck();
}

bool OverlayActions::CanPromptRate() {
    return AdController::instance != nullptr;
}

void OverlayActions::PromptRate() {
    if (AdController::instance)
        AdController::instance->PromptRateMenu(true);
}

void OverlayActions::DisableAds() {
    AdConstants::disableAds();
}

void OverlayActions::EnableAds() {
    AdConstants::EnableAds();
}

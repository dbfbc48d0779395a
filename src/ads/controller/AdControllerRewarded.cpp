// The two rewarded slots, REWARDED and REWARDED_INTERSTITIAL: the player's entries, their
// gates and place in the load queue, the chain of the first load flow, every network callback
// and the release of the interstitial-family loads queued behind them.
#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/adnetwork/AdNetworkClient.h"

using eng::adnet::AdValue;

// --- Entries ------------------------------------------------------------------------------------

void AdController::ShowRewarded() {
    // This first check reads GetInternetStatus, while ShowRewardedAd below checks
    // isInternetReachable again and answers with a different dialog, so a player without a
    // connection can meet either one.
    if (AdConstants::GetInternetStatus()) {
        ShowRewardedAd();
        return;
    }
    showNoAdAvailable = false;
    showNoRewardedAdDialog();
}

void AdController::ShowRewardedInterstitial() {
    if (AdConstants::GetInternetStatus()) {
        ShowRewardedInterstitialAd();
        return;
    }
    showNoAdAvailable = false;
    showNoRewardedAdDialog();
}

void AdController::ShowRewardedInterstitialAd() {
    RewardedAdTypeToShow = "RewardedInterstitial";
    ShowRewardedInterstitialAdFunc();
}

// The load request comes first and the counter starts whatever its outcome: admitted, put in the
// queue or refused at a gate. The count-down is the time the load has to finish, so the request
// must not move behind it.
void AdController::ShowRewardedAd() {
    RewardedAdTypeToShow = "Rewarded";
    if (!AdConstants::isInternetReachable()) {
        ShowDialogue(internetNotAvailable);
        return;
    }
    RequestAndLoadRewardedAd();
    ShowRewardAdsCounter();
}

void AdController::ShowRewardedInterstitialAdFunc() {
    // Set here as well as in ShowRewardedInterstitialAd, so the type is right for a caller that
    // enters at this method.
    RewardedAdTypeToShow = "RewardedInterstitial";
    if (!AdConstants::isInternetReachable()) {
        ShowDialogue(internetNotAvailable);
        return;
    }
    RequestAndLoadRewardedInterstitialAd();
    ShowRewardAdsCounter();
}

// --- Requests -----------------------------------------------------------------------------------

void AdController::RequestAndLoadRewardedAd() {
    const std::string& unitId = ANDROID_Rewarded;
    // During the first load flow a refusal here must still pass the turn on to the static load,
    // otherwise the chain would stop at this slot. Once the flow is done, a refusal simply ends
    // the request and queues nothing.
    if (unitId.empty() || !AdConstants::GetInternetStatus() || isRewardedAdBeingRequested ||
        !AdConstants::showRewardedAd || !Network()) {
        if (!isFirstAdsFlowdone)
            RequestAndLoadStaticlAd();
        return;
    }
    // A reload would destroy the ad the player is watching and advance the serial. Its close
    // callback would then be dropped as stale, and rewardedOnScreen_ would stay set.
    if (rewardedOnScreen_) {
        eng::Log::Info("------ REWARDED AD ON SCREEN, NOT RELOADED -------");
        return;
    }
    // When an interstitial-family load is running, the type goes into the queue and
    // ReleaseAfterInterstitialFamilyLoad asks again later. This must come before the old ad is
    // destroyed, so that a deferred request leaves the slot as it was.
    if (!AdmitOrDefer(AdType::REWARDED))
        return;
    if (showLogs)
        eng::Log::Info("------ REQUESTING REWARDED AD -------");
    if (rewardedAd_)
        rewardedAd_->Destroy();
    rewardedAd_ = Network()->CreateRewardedAd(unitId);
    // The number ties callbacks to their request. If request 4 replaces request 3, a late callback
    // of 3 still carries 3, finds 4 in rewardedSerial_ and returns without touching the new ad.
    const unsigned serial = ++rewardedSerial_;
    auto post = MainThreadPoster();
    const auto relay = [this, serial](SlotCallback step) { return Relay(serial, step); };
    // The handlers are attached before LoadAd below, so no result can arrive unheard. The
    // network's error and reward arguments are dropped on the way, because the callbacks need just
    // the serial.
    rewardedAd_->OnAdLoaded += relay(&AdController::Callback_RewardedAdLoaded);
    rewardedAd_->OnAdFailedToLoad += [r = relay(&AdController::Callback_RewardedAdLoadFailed)](
                                         const eng::adnet::AdError&) { r(); };
    rewardedAd_->OnAdFullScreenContentOpened += relay(&AdController::Callback_RewardedAdShowing);
    rewardedAd_->OnAdFullScreenContentFailed +=
        [r = relay(&AdController::Callback_RewardedAdShowingFailed)](const eng::adnet::AdError&) {
            r();
        };
    rewardedAd_->OnAdFullScreenContentClosed += relay(&AdController::Callback_RewardedAdClosed);
    rewardedAd_->OnUserEarnedReward += [r = relay(&AdController::Callback_RewardedAdEarnedReward)](
                                           const eng::adnet::Reward&) { r(); };
    // The switch is read when the ad is requested, so turning it on later takes effect with the
    // next request. The value is captured by copy, because the posted work may run after the
    // network's own reference is gone.
    if (sendAdPaidEvents) {
        rewardedAd_->OnAdPaid += [post, serial](const AdValue& value) {
            post([serial, value](AdController& c) {
                c.Callback_RewardedAdPaidEvent(serial, value);
            });
        };
    }
    // Raised before LoadAd, so a result that came back at once could clear it without being
    // overwritten here. While it is set, AdmitOrDefer holds back static and interstitial loads.
    isRewardedAdBeingRequested = true;
    rewardedAd_->LoadAd(CreateAdRequest());
}

void AdController::RequestAndLoadRewardedInterstitialAd() {
    const std::string& unitId = ANDROID_Rewarded_Interstitial;
    // A refusal in this slot ends the first load flow instead of passing it on: both flags are
    // set, as AfterRewardedInterstitialLoad does once a load has finished.
    if (unitId.empty() || !AdConstants::GetInternetStatus() ||
        isRewardedInterstitialAdBeingRequested || !AdConstants::showRewardedInterstitialAd ||
        !Network()) {
        if (!isFirstAdsFlowdone) {
            isFirstAdsFlowdone = true;
            canShowAds = true;
        }
        return;
    }
    if (rewardedInterstitialOnScreen_) {
        eng::Log::Info("------ REWARDED INTERSTITIAL AD ON SCREEN, NOT RELOADED -------");
        return;
    }
    if (!AdmitOrDefer(AdType::REWARDED_INTERSTITIAL))
        return;
    if (showLogs)
        eng::Log::Info("------ REQUESTING REWARDED INTERSTITIAL AD -------");
    isRewardedInterstitialAdBeingRequested = true;
    if (rewardedInterstitialAd_)
        rewardedInterstitialAd_->Destroy();
    // Both holders are emptied before the new load, so from here until the result arrives there is
    // no rewarded interstitial to show. This is also where the object kept by
    // DropRewardedInterstitial is let go.
    rewardedInterstitialAd_.reset();
    spentRewardedInterstitial_.reset();
    const unsigned serial = ++rewardedInterstitialSerial_;
    auto post = MainThreadPoster();
    // The loaded object travels to the main thread in a shared holder (the work is copyable).
    Network()->LoadRewardedInterstitialAd(
        unitId, CreateAdRequest(),
        [post, serial](std::unique_ptr<eng::adnet::RewardedInterstitialAd> ad,
                       std::optional<eng::adnet::AdError> error) {
            auto held = std::make_shared<std::unique_ptr<eng::adnet::RewardedInterstitialAd>>(
                std::move(ad));
            // The error is reduced to a yes or no here. Running the work moves the ad out of the
            // shared holder, so it can deliver the ad once; if the work never runs, the holder
            // frees the ad.
            post([serial, held, failed = error.has_value()](AdController& c) {
                c.RewardedInterstitialAdLoadCallback(serial, std::move(*held), failed);
            });
        });
}

void AdController::RewardedInterstitialAdLoadCallback(
    unsigned serial, std::unique_ptr<eng::adnet::RewardedInterstitialAd> ad, bool failed) {
    if (serial != rewardedInterstitialSerial_) {
        if (ad)
            ad->Destroy();  // a newer request has taken the slot
        return;
    }
    // A missing ad counts as a failure even when no error came with it, so the code below can rely
    // on a non-null object.
    if (failed || !ad) {
        Callback_RewardedInterstitialAdLoadFailed();
        return;
    }
    rewardedInterstitialAd_ = std::move(ad);
    Callback_RewardedInterstitialAdLoaded();
    auto post = MainThreadPoster();
    const auto relay = [this, serial](SlotCallback step) { return Relay(serial, step); };
    rewardedInterstitialAd_->OnAdFullScreenContentOpened +=
        relay(&AdController::Callback_RewardedInterstitialAdShowing);
    rewardedInterstitialAd_->OnAdFullScreenContentFailed +=
        [r = relay(&AdController::Callback_RewardedInterstitialAdShowingFailed)](
            const eng::adnet::AdError&) { r(); };
    rewardedInterstitialAd_->OnAdFullScreenContentClosed +=
        relay(&AdController::Callback_RewardedInterstitialAdClosed);
    if (sendAdPaidEvents) {
        rewardedInterstitialAd_->OnAdPaid += [post, serial](const AdValue& value) {
            post([serial, value](AdController& c) {
                c.Callback_RewardedInterstitialAdPaidEvents(serial, value);
            });
        };
    }
}

// Builds the handler to be given to the network when the ad is shown. Unlike the other events of
// this ad it carries no serial, so a reward counts whichever request holds the slot when the work
// runs.
std::function<void(const eng::adnet::Reward&)> AdController::RewardedInterstitialRewardHandler() {
    auto post = MainThreadPoster();
    return [post](const eng::adnet::Reward&) {
        post([](AdController& c) { c.Callback_RewardedInterstitialAdEarnedReward(); });
    };
}

// --- Callbacks, REWARDED ------------------------------------------------------------------------

void AdController::Callback_RewardedAdLoaded(unsigned serial) {
    // The serial alone does not catch a second result for the same request: a failed load empties
    // rewardedAd_ but leaves the number unchanged. The pointer check drops that case.
    if (serial != rewardedSerial_ || !rewardedAd_)
        return;
    eng::Log::Info("(------ REWARDED AD LOADED ------");
    // Cleared before AfterRewardedLoad, because AdmitOrDefer would put the released
    // interstitial-family loads straight back in the queue while this flag is set.
    isRewardedAdBeingRequested = false;
    isRewardedAdLoaded = true;
    RewardedAdLoaded();
    canShowAds = true;
    AfterRewardedLoad();
}

void AdController::Callback_RewardedAdLoadFailed(unsigned serial) {
    if (serial != rewardedSerial_ || !rewardedAd_)
        return;
    eng::Log::Info("(------ LOAD FAILED REWARDED AD ------");
    rewardedAd_->Destroy();
    rewardedAd_.reset();
    isRewardedAdBeingRequested = false;
    // True after a failure too, since the attempt has ended either way. Whether there is an ad to
    // show is told by rewardedAd_, which is empty at this point.
    isRewardedAdLoaded = true;
    RewardedAdLoadFailed();
    canShowAds = true;
    AfterRewardedLoad();
}

void AdController::Callback_RewardedAdShowing(unsigned serial) {
    if (serial != rewardedSerial_)
        return;
    eng::Log::Info("(------ SHOWING REWARDED AD ------");
    ReportShowing("REWARDED");
    // Without a rewarded interstitial unit the previous value stays as it was; the callback of the
    // other slot records its own kind unconditionally.
    if (!ANDROID_Rewarded_Interstitial.empty())
        AdConstants::previousRewardedAdShown = AdConstants::RewardedAdsShowState::Rewarded;
    RewardedAdShowing();
    isRewardedAdBeingRequested = false;
}

void AdController::Callback_RewardedAdShowingFailed(unsigned serial) {
    if (serial != rewardedSerial_)
        return;
    eng::Log::Info("(------ SHOWING FAILED REWARDED AD ------");
    // Without this the guard in RequestAndLoadRewardedAd would refuse every later load. NoteClosed
    // is not called, so a show that failed does not start the minimum interval of the cap.
    rewardedOnScreen_ = false;
    NoRewardedAdAvailable();
    RewardedAdShowingFailed();
    isRewardedAdBeingRequested = false;
}

void AdController::Callback_RewardedAdClosed(unsigned serial) {
    if (serial != rewardedSerial_)
        return;
    eng::Log::Info("(------ CLOSED REWARDED AD ------");
    // Starts the cap's interval for the interstitial and static ads. The time must come from the
    // same clock as the one later passed to FullScreenCap::Check.
    fullScreenCap.NoteClosed(world().clock().realTime);
    // Both flags are down before PostRewardDecision runs, so a new request made from there would
    // not be turned away as on screen or already loading.
    rewardedOnScreen_ = false;
    isRewardedAdBeingRequested = false;
    PostRewardDecision();
}

void AdController::Callback_RewardedAdEarnedReward(unsigned serial) {
    if (serial != rewardedSerial_)
        return;
    if (showLogs)
        eng::Log::Info("------ WATCHED REWARDED AD ------");
    // The reward is just recorded in these two flags; the follow-up step, PostRewardDecision, is
    // called from the close callback.
    AdConstants::sawRewarded = true;
    AdConstants::sawCompleteRewardedAd = true;
}

void AdController::Callback_RewardedAdPaidEvent(unsigned serial, const AdValue& value) {
    if (serial != rewardedSerial_)
        return;
    eng::Log::Info("(------ PAID EVENT REWARDED AD ------");
    ReportPaid("REWARDED", rewardedAd_.get(), value);
}

// --- Callbacks, REWARDED_INTERSTITIAL -----------------------------------------------------------

void AdController::Callback_RewardedInterstitialAdLoaded() {
    eng::Log::Info("(------ REWARDED INTERSTITIAL AD LOADED ------");
    isRewardedInterstitialLoaded = true;
    isRewardedInterstitialAdBeingRequested = false;
    RewardedInterstitialAdLoaded();
    AfterRewardedInterstitialLoad();
}

void AdController::Callback_RewardedInterstitialAdLoadFailed() {
    eng::Log::Info("(------ LOAD FAILED REWARDED INTERSTITIAL AD ------");
    if (rewardedInterstitialAd_)
        rewardedInterstitialAd_->Destroy();
    rewardedInterstitialAd_.reset();
    isRewardedInterstitialLoaded = true;
    // As in the other slot, the request flag has to be down before the After step, which may
    // release queued loads that AdmitOrDefer would otherwise defer again.
    isRewardedInterstitialAdBeingRequested = false;
    RewardedInterstitialAdLoadFailed();
    AfterRewardedInterstitialLoad();
}

void AdController::Callback_RewardedInterstitialAdShowing(unsigned serial) {
    if (serial != rewardedInterstitialSerial_)
        return;
    eng::Log::Info("(------ SHOWING REWARDED INTERSTITIAL AD ------");
    ReportShowing("REWARDED_INTERSTITIAL");
    AdConstants::previousRewardedAdShown = AdConstants::RewardedAdsShowState::RewardedInterstitial;
    RewardedInterstitialAdShowing();
    isRewardedInterstitialAdBeingRequested = false;
}

void AdController::Callback_RewardedInterstitialAdShowingFailed(unsigned serial) {
    if (serial != rewardedInterstitialSerial_)
        return;
    eng::Log::Info("(------ SHOWING FAILED REWARDED INTERSTITIAL AD ------");
    rewardedInterstitialOnScreen_ = false;
    NoRewardedAdAvailable();
    RewardedInterstitialAdShowingFailed();
    // A failed show uses the ad up just as a close does, so the slot is emptied and the next show
    // needs a fresh load.
    DropRewardedInterstitial();
    isRewardedInterstitialAdBeingRequested = false;
}

void AdController::Callback_RewardedInterstitialAdClosed(unsigned serial) {
    if (serial != rewardedInterstitialSerial_)
        return;
    eng::Log::Info("(------ CLOSED REWARDED INTERSTITIAL AD ------");
    fullScreenCap.NoteClosed(world().clock().realTime);
    rewardedInterstitialOnScreen_ = false;
    isRewardedInterstitialAdBeingRequested = false;
    AdConstants::IsAdWasShowing = true;
    // The decision runs while the shown ad is still in its slot. If it starts a new request, that
    // request empties the slot itself and the drop below finds nothing to move.
    PostRewardDecision();
    DropRewardedInterstitial();
}

void AdController::Callback_RewardedInterstitialAdEarnedReward() {
    if (showLogs)
        eng::Log::Info("------ WATCHED REWARDED INTERSTITIAL AD ------");
    AdConstants::sawRewarded = true;
    AdConstants::sawCompleteRewardedAd = true;
}

void AdController::Callback_RewardedInterstitialAdPaidEvents(unsigned serial,
                                                             const AdValue& value) {
    if (serial != rewardedInterstitialSerial_)
        return;
    eng::Log::Info("(------ PAID EVENT REWARDED INTERSTITIAL AD ------");
    // Closing does not change the serial, so a paid event that arrives after the close still gets
    // here, with a null ad because the object has been moved out of the slot.
    ReportPaid("REWARDED_INTERSTITIAL", rewardedInterstitialAd_.get(), value);
}

void AdController::DropRewardedInterstitial() {
    // The shown object is off screen and used up. It is kept alive until the next request,
    // where it is released, so a late callback of the network never meets a freed object.
    if (rewardedInterstitialAd_)
        spentRewardedInterstitial_ = std::move(rewardedInterstitialAd_);
}

// --- Release of the queue after a rewarded load ------------------------------------------------

void AdController::AfterRewardedLoad() {
    // In the first load flow the static load is the next link, whether this load succeeded or
    // failed. Afterwards the queue is released by whichever rewarded kind finishes last: with both
    // loading, the first to end releases nothing, since AdmitOrDefer would still refuse, and the
    // second releases for both.
    if (!isFirstAdsFlowdone) {
        RequestAndLoadStaticlAd();
        return;
    }
    if (!isRewardedInterstitialAdBeingRequested)
        ReleaseAfterRewardedFamilyLoad();
}

void AdController::AfterRewardedInterstitialLoad() {
    // End of the first load flow. Returning without a release loses nothing queued by the flow,
    // because AdmitOrDefer admits every type until isFirstAdsFlowdone is set.
    if (!isFirstAdsFlowdone) {
        isFirstAdsFlowdone = true;
        canShowAds = true;
        return;
    }
    if (!isRewardedAdBeingRequested)
        ReleaseAfterRewardedFamilyLoad();
}

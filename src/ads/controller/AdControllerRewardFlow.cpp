// The rewarded flow: the player's confirmation, the choice of format, the reward decision and
// its delivery to the game, and the fallbacks when no ad can be shown.
#include "ads/controller/AdController.h"
#include "ads/reward/RewardReceiver.h"
#include "ads/ui/WidgetTreeCopy.h"
#include "ads/util/AdConstants.h"
#include "analytics/VantorAnalysisManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

// Shows a panel of the controller's canvas; a scene that lacks it is reported by field name.
void ShowPanel(const eng::Ref<eng::GameObject>& panel, const char* field) {
    if (eng::GameObject* o = panel.get()) {
        o->SetActive(true);
        return;
    }
    eng::Log::Error(std::string("AdController: ") + field + " is not set in the scene.");
}

}  // namespace

// --- Request, confirmation and count-down ---------------------------------------------------

void AdController::ShowRewardedAdWithOrWithoutConfirmatation(bool state) {
    if (state) {
        ShowPanel(RewardConfirmationPanel, "RewardConfirmationPanel");
        return;
    }
    if (canShowAds && AdConstants::GetInternetStatus() && AdConstants::showRewardedInterstitialAd)
        ShowRewardedInterstitialAd();
    else if (!AdConstants::showRewardedInterstitialAd && AdConstants::showRewardedAd)
        ShowAd(AdType::REWARDED);
    else
        showNoRewardedAdDialog();
}

void AdController::ShowRewardAdsCounter() {
    ShowPanel(RewardAdsCounter, "RewardAdsCounter");
}

void AdController::ShowInternetNotAvailable() {
    ShowDialogue(internetNotAvailable);
}

// --- Choice of format -------------------------------------------------------------------------

void AdController::CheckWhichAdToShow() {
    using Shown = AdConstants::RewardedAdsShowState;
    const bool rewardedReady = IsRewardedAdAvailable();
    const bool interstitialPresent = IsRewardedInterstitialAdAvailable();
    const Shown previous = AdConstants::previousRewardedAdShown;
    // A format asked for twice in a row gives way to the other one when that one is there.
    if (RewardedAdTypeToShow == "Rewarded") {
        if (rewardedReady && (!interstitialPresent || previous == Shown::None ||
                              previous == Shown::RewardedInterstitial))
            ShowRewardedSlot();
        else if (!interstitialPresent)
            RewardedFallback();
        else
            ShowRewardedInterstitialSlot();
    } else if (RewardedAdTypeToShow == "RewardedInterstitial") {
        if (interstitialPresent && !(rewardedReady && previous == Shown::RewardedInterstitial))
            ShowRewardedInterstitialSlot();
        else if (rewardedReady)
            ShowRewardedSlot();
        else
            RewardedFallback();
    }
}

void AdController::ShowRewardedSlot() {
    isRewardedAdBeingRequested = false;
    AdConstants::IsAdWasShowing = true;
    rewardedAd_->Show();
}

void AdController::ShowRewardedInterstitialSlot() {
    isRewardedInterstitialAdBeingRequested = false;
    AdConstants::IsAdWasShowing = true;
    rewardedInterstitialAd_->Show(RewardedInterstitialRewardHandler());
}

void AdController::RewardedFallback() {
    AdConstants::previousRewardedAdShown = AdConstants::RewardedAdsShowState::None;
    showNoRewardedAdDialog();
}

// --- Reward decision ----------------------------------------------------------------------------

void AdController::PostRewardDecision() {
    rewardDecisionOwed_ = true;
    // A timed task of its own, started after the close callback has returned.
    MainThreadPoster()([](AdController& c) { c.DecideForReward(); });
}

void AdController::DecideForReward() {
    StartCoroutine(RewardDecisionTask());
}

eng::Task AdController::RewardDecisionTask() {
    co_await eng::WaitForSecondsRealtime(delayForGaveReward);
    // Another trigger of the same show has decided already.
    if (!rewardDecisionOwed_)
        co_return;
    rewardDecisionOwed_ = false;
    if (AdConstants::sawRewarded)
        GaveReward();
    else
        CancelRewardedAd();
    AdConstants::sawRewarded = false;
    AdConstants::isRewardedAdClosed = false;
}

// --- Delivery to the game -------------------------------------------------------------------

void AdController::RewardUser() {
    RewardReceiver* game = RewardReceiver::Current();
    if (!game)
        return;
    const RewardReceiver::Pending pending = game->PendingReward();
    if (pending.coins)
        game->GiveCoinsReward();
    else if (pending.negotiate)
        game->GiveNegotiationReward();
    else if (pending.bargain)
        game->GiveBargainReward();
}

void AdController::DontRewardUser() {
    RewardReceiver* game = RewardReceiver::Current();
    if (!game)
        return;
    if (game->PendingReward().coins)
        game->EndCoinsRequest();
    game->ClearPendingReward();
}

// --- No ad to show ------------------------------------------------------------------------------

void AdController::showNoRewardedAdDialog() {
    if (noRewardedTask_)
        StopCoroutine(noRewardedTask_);
    noRewardedTask_ = StartCoroutine(NoRewardedAdTask());
}

eng::Task AdController::NoRewardedAdTask() {
    co_await eng::WaitForSecondsRealtime(delayForNoReward);
    noRewardedTask_ = {};
    NoRewardedAdAvailable();
}

void AdController::NoRewardedAdAvailable() {
    if (CanShowCrossPromotions()) {
        ShowCrossPromo(true);
        return;
    }
    if (VantorAnalysisManager::Instance)
        VantorAnalysisManager::Instance->AdAnalysis("NO_REWARD");
    if (showLogs)
        eng::Log::Info("------ NO REWARDED AD AVAILABLE -------");
    NoReward();
}

void AdController::RewardedAdNotAvailable() {
    DontRewardUser();
    if (AdConstants::isInternetReachable()) {
        eng::Log::Info("Ad Not Available");
        ShowDialogue(rewardedAdNotAvailable);
    } else {
        eng::Log::Info("Internet Not Available");
        ShowDialogue(internetNotAvailable);
    }
}

void AdController::ShowDialogue(const eng::Ref<eng::GameObject>& dialog) {
    const eng::GameObject* source = dialog.get();
    if (!source) {
        eng::Log::Error("AdController: a dialog template is not set in the scene.");
        return;
    }
    eng::GameObject* copy = WidgetTreeCopy::Copy(*source);
    copy->SetActive(true);
    StartCoroutine(DialogueTask(copy));
}

eng::Task AdController::DialogueTask(eng::Ref<eng::GameObject> copy) {
    co_await eng::WaitForSeconds(kDialogueSeconds);
    if (eng::GameObject* o = copy.get())
        world().Destroy(o);
}

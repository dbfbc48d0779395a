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

constexpr double kDialogueSeconds = 10.0;  // of game time

// Shows a panel of the controller's canvas; a scene that lacks it is reported by field name.
void ShowPanel(const eng::Ref<eng::GameObject>& panel, const char* field) {
    if (eng::GameObject* o = panel.get()) {
        o->SetActive(true);
        return;
    }
    eng::Log::Error(std::string("AdController: ") + field + " is not set in the scene.");
}

void RewardedFallback(AdController& c) {
    AdConstants::previousRewardedAdShown = AdConstants::RewardedAdsShowState::None;
    c.showNoRewardedAdDialog();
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
    rewardedDecisionPending_ = true;
    ShowPanel(RewardAdsCounter, "RewardAdsCounter");
}

// --- Choice of format -------------------------------------------------------------------------

void AdController::ShowRewardedSlot() {
    isRewardedAdBeingRequested = false;
    AdConstants::IsAdWasShowing = true;
    rewardedOnScreen_ = true;
    rewardedAd_->Show();
}

void AdController::ShowRewardedInterstitialSlot() {
    isRewardedInterstitialAdBeingRequested = false;
    AdConstants::IsAdWasShowing = true;
    rewardedInterstitialOnScreen_ = true;
    rewardedInterstitialAd_->Show(RewardedInterstitialRewardHandler());
}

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
            RewardedFallback(*this);
        else
            ShowRewardedInterstitialSlot();
    } else if (RewardedAdTypeToShow == "RewardedInterstitial") {
        if (interstitialPresent && !(rewardedReady && previous == Shown::RewardedInterstitial))
            ShowRewardedInterstitialSlot();
        else if (rewardedReady)
            ShowRewardedSlot();
        else
            RewardedFallback(*this);
    }
}

// --- Reward decision ----------------------------------------------------------------------------
// The close report decides in every `rewardMethod`. The per-frame and focus checks would act
// only on `AdConstants::isRewardedAdClosed`, and nothing marks it (there is no delayed
// marking), so no per-frame check is kept; a DecideForReward that the focus handler starts
// decides only for a closed show still owed its decision. Each show is decided once.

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
    // Another trigger of the same show has decided already (or no show was closed): the
    // closed mark that started this one has nothing left to decide.
    if (!rewardDecisionOwed_) {
        AdConstants::isRewardedAdClosed = false;
        co_return;
    }
    rewardDecisionOwed_ = false;
    rewardedDecisionPending_ = false;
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
    rewardedDecisionPending_ = false;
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
    StartCoroutine(RemoveDialogueLater(copy));
}

// A member, not a free function: clang's function-type sanitizer cannot place its check in
// front of a free coroutine's resume part ("Cannot represent a difference across sections").
eng::Task AdController::RemoveDialogueLater(eng::Ref<eng::GameObject> copy) {
    co_await eng::WaitForSeconds(kDialogueSeconds);
    if (eng::GameObject* o = copy.get())
        o->world().Destroy(o);
}

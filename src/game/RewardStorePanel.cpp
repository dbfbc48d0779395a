/*
 * Runs the reward ladder from button to payout. ShowRewardAd marks the request on the gameplay
 * screen and remembers its number; the outcome returns through that screen to
 * GiveRewardAfterAdSucceessful, which pays, moves the ladder on and ends the request. The saved
 * unlocked number decides which button RefreshButtons enables, and a pending decision overrides it
 * by locking them all.
 */
#include "game/RewardStorePanel.h"

#include "ads/controller/AdController.h"
#include "game/GamePlayHUD.h"
#include "game/SaveSystem.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTransaction.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Label.h"

namespace {
// Zero fails this test, which is how an outcome without a reward passes through unpaid.
bool IsReward(int index) {
    return index >= 1 && index <= RewardStorePanel::kRewardCount;
}
}  // namespace

std::string RewardStorePanel::ConfirmationQuestion(int index) {
    // Reward 3 asks about 3 * 500 = 1500 coins, the same product that is paid out later.
    return "Are You Sure You Want To Watch Reward Video AD ? \n To Get " +
           std::to_string(kCoinsPerStep * index) + " Coins";
}

void RewardStorePanel::OnEnable() {
    RefreshButtons();
}

void RewardStorePanel::Update() {
    // Compares with the state the buttons were last drawn for, so they are rebuilt only when the
    // lock changes.
    if (RewardDecisionPending() != locked_)
        RefreshButtons();
}

bool RewardStorePanel::RewardDecisionPending() {
    return AdController::instance && AdController::instance->RewardedDecisionPending();
}

void RewardStorePanel::RefreshButtons() {
    locked_ = RewardDecisionPending();
    // Everything is locked first, so at most one button is enabled afterwards.
    for (const auto& button : RewardButtons) {
        if (button)
            button->interactable = false;
    }
    if (locked_)
        return;
    // A value outside 1..5 (written by hand) leaves every button locked rather than failing.
    const int unlocked = eng::PlayerPrefs::GetInt(UnlockedButtonKey, 1) - 1;
    // The saved number counts from 1 and the list from 0: a saved 3 enables RewardButtons[2], and
    // with nothing saved the first button opens.
    if (unlocked >= 0 && unlocked < static_cast<int>(RewardButtons.size()) &&
        RewardButtons[unlocked])
        RewardButtons[unlocked]->interactable = true;
}

void RewardStorePanel::ShowRewardAd(int index) {
    if (GamePlayHUD* hud = world().FindObjectOfType<GamePlayHUD>()) {
        // The three flags tell the screen whose reward an outcome belongs to, so the other two are
        // cleared as this one is set.
        hud->RewardCoins = true;
        hud->RewardNegotiate = false;
        hud->RewardBargain = false;
    }
    // The advertisement's outcome comes back through the gameplay screen: the reward at
    // GiveRewardAfterAdSucceessful(index), no reward there with index 0.
    if (IsReward(index)) {
        if (AdController* ads = AdController::instance) {
            if (eng::Label* question = ads->RewardConfirmationText.get())
                question->SetText(ConfirmationQuestion(index));
            ads->ShowAd(AdController::AdType::REWARDED_INTERSTITIAL);
        }
    }
    // GiveCoinsReward on the gameplay screen reads this number back to know which reward to pay.
    myRewardIndex = index;
}

void RewardStorePanel::GiveRewardAfterAdSucceessful(int index) {
    if (IsReward(index)) {
        eng::PrefsTransaction reward;  // the coins and the next button together
        SaveSystem::SetPlayerCash(SaveSystem::GetPlayerCash() + kCoinsPerStep * index);
        // The remainder wraps the ladder: reward 2 unlocks button 3, and reward 5 gives 5 % 5 + 1
        // = 1, the first button again.
        eng::PlayerPrefs::SetInt(UnlockedButtonKey, index % kRewardCount + 1);
    }
    if (GamePlayHUD* hud = world().FindObjectOfType<GamePlayHUD>(true)) {
        hud->RewardCoins = false;
        hud->RewardNegotiate = false;
        hud->RewardBargain = false;
    }
    // Reached with or without a payout, so an unrewarded request also leaves nothing pending.
    myRewardIndex = 0;
    RefreshButtons();
}

void RewardStorePanel::Reflect(eng::TypeBuilder<RewardStorePanel>& t) {
    t.Field("RewardButtons", &RewardStorePanel::RewardButtons)
        .Field("myRewardIndex", &RewardStorePanel::myRewardIndex)
        .Method("ShowRewardAd", &RewardStorePanel::ShowRewardAd)
        .Method("GiveRewardAfterAdSucceessful", &RewardStorePanel::GiveRewardAfterAdSucceessful);
}

// The gameplay screen: where a rewarded advertisement's outcome arrives. Which reward it is for
// is the flag set when it was asked for (the reward store, the negotiation, the bargain).
#include "game/GamePlayHUD.h"
#include "game/RewardStorePanel.h"
#include "platform/core/World.h"

void GamePlayHUD::OnEnable() {
    RewardReceiver::Register(this);
}

void GamePlayHUD::OnDisable() {
    RewardReceiver::Unregister(this);
}

RewardReceiver::Pending GamePlayHUD::PendingReward() const {
    return {RewardCoins, RewardNegotiate, RewardBargain};
}

void GamePlayHUD::GiveCoinsReward() {
    // The store pays whether or not its panel is still open.
    if (RewardStorePanel* store = world().FindObjectOfType<RewardStorePanel>(true)) {
        store->GiveRewardAfterAdSucceessful(store->myRewardIndex);
        return;
    }
    ClearPendingReward();
}

void GamePlayHUD::GiveNegotiationReward() {
    GiveNegotiationRewardAfterAd();
}

void GamePlayHUD::GiveBargainReward() {
    GiveBargainRewardAfterAD();
}

void GamePlayHUD::EndCoinsRequest() {
    if (RewardStorePanel* store = world().FindObjectOfType<RewardStorePanel>(true))
        store->GiveRewardAfterAdSucceessful(0);
}

void GamePlayHUD::ClearPendingReward() {
    RewardCoins = false;
    RewardNegotiate = false;
    RewardBargain = false;
}

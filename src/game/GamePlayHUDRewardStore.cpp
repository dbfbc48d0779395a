// The gameplay screen: opening and closing the reward store.
#include "game/GamePlayHUD.h"

#include "game/CarMarkers.h"
#include "game/HudFields.h"

using hud::Hide;
using hud::Show;

void GamePlayHUD::RewardStoreButton() {
    PlayButtonClickSound();
    Show(RewardAdsStore);
}

void GamePlayHUD::CloseRewardAdsStore() {
    PlayButtonClickSound();
    Hide(RewardAdsStore);
    CarMarkers::ApplyAffordableOnRule(world());
}

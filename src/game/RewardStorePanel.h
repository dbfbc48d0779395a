#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

// The reward store: five buttons that work as a ladder (500, 1000, ... 2500 coins, then 500
// again). Only the button stored in "RewardStoreButtonsUnlocked" (counted from 1) can be
// pressed; a reward unlocks the next one.
class RewardStorePanel : public eng::Component {
public:
    static inline const std::string UnlockedButtonKey = "RewardStoreButtonsUnlocked";
    static constexpr int kRewardCount = 5;
    static constexpr int kCoinsPerStep = 500;

    std::vector<eng::Ref<eng::Button>> RewardButtons;  // button i asks for reward i + 1
    int myRewardIndex = 0;                             // the pending request, 0 when none

    void OnEnable() override;  // each time the store is shown
    // Every button stays locked while a watched advertisement's reward is still to be decided.
    void Update() override;
    // Marks the coins as the pending reward and asks for a rewarded advertisement with the
    // reward's question (reward numbers 1 to 5; any other number asks for nothing).
    void ShowRewardAd(int index);
    static std::string ConfirmationQuestion(int index);
    // The reward of a watched advertisement; index 0 (no reward) only ends the request.
    void GiveRewardAfterAdSucceessful(int index);

    static void Reflect(eng::TypeBuilder<RewardStorePanel>& t);

private:
    static bool RewardDecisionPending();
    void RefreshButtons();
    bool locked_ = false;
};

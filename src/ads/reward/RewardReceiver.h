#pragma once

// The game's side of a rewarded advertisement's outcome. The advertisement layer knows nothing
// of the game: the screen that asks for rewards registers itself here while it is enabled,
// and the controller's reward delivery reaches the game only through this interface.
//
// The game marks which reward the next rewarded advertisement is for before it asks for one
// (whoever marks one kind clears the other two): coins from the reward store, a better offer
// in the negotiation, or one more bargaining attempt.
class RewardReceiver {
public:
    struct Pending {
        bool coins = false;      // the reward store's request (its pending reward number)
        bool negotiate = false;  // the negotiation's reward
        bool bargain = false;    // one more bargaining attempt
    };

    virtual ~RewardReceiver() = default;

    virtual Pending PendingReward() const = 0;

    // --- Reward earned: the reaction of one kind ------------------------------------------
    // The reward store pays its pending request and ends it.
    virtual void GiveCoinsReward() = 0;
    virtual void GiveNegotiationReward() = 0;
    virtual void GiveBargainReward() = 0;

    // --- No reward --------------------------------------------------------------------------
    // The reward store's pending request ends without coins.
    virtual void EndCoinsRequest() = 0;
    // No kind is pending any more.
    virtual void ClearPendingReward() = 0;

    // --- Registration (main thread) ---------------------------------------------------------
    // The receiver of the current scene, null when none is registered.
    static RewardReceiver* Current() { return current_; }
    static void Register(RewardReceiver* receiver) { current_ = receiver; }
    // Only the registered receiver is removed; another one's leaving changes nothing.
    static void Unregister(const RewardReceiver* receiver) {
        if (current_ == receiver)
            current_ = nullptr;
    }

private:
    static inline RewardReceiver* current_ = nullptr;
};

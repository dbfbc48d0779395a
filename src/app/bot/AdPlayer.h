#pragma once

#include <string>

class GameSession;
namespace eng {
class GameObject;
}

// What a player does with the advertisements that come up while playing: waits out the
// controller's count-downs and loading screens, closes each full-screen test ad (a rewarded
// one only once its count-down has paid) and accepts a rewarded offer. Time passes on the
// session's virtual clock in frames of 1/60 s; every wait has a time-out, so a show that never
// ends fails the bot instead of holding it.
class AdPlayer {
public:
    explicit AdPlayer(GameSession& session) : session_(session) {}

    // Deals with whatever the ads put on the screen until nothing of theirs has shown for
    // `quietSeconds` in a row (0: until nothing shows now). Throws ScenarioAbort when
    // something stays longer than the time-out.
    void Settle(float quietSeconds);
    // Waits up to `seconds` for the rewarded offer's confirmation and accepts it; whether it
    // came (a build without the rewarded flow never asks).
    bool AcceptRewardOffer(float seconds);

    // What was dealt with since the start: full-screen ads closed, and of them rewarded ones
    // watched until their count-down paid.
    int adsClosed() const { return adsClosed_; }
    int rewardedWatched() const { return rewardedWatched_; }

    static constexpr float kTimeoutSeconds = 60.0f;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

private:
    // One step of dealing with the screen: a tap, or a frame of waiting. False when nothing
    // of the ads shows.
    bool DealWithScreen();
    eng::GameObject* Shown(const char* name) const;
    void Frame();

    GameSession& session_;
    const eng::GameObject* shownAd_ = nullptr;  // the full-screen ad seen last
    bool shownAdHasTimer_ = false;
    int adsClosed_ = 0;
    int rewardedWatched_ = 0;
};

/*
 * Clears advertisements off the screen so that a scripted player can get on with the game. Settle
 * calls DealWithScreen over and over; each call that finds an ad or a waiting panel passes one
 * frame and reports that it was busy, which starts the count of quiet frames again.
 * AcceptRewardOffer only watches for the offer's question and closes nothing itself. Time moves
 * only through Frame, so all waits are counted in frames, not in real seconds.
 */
#include "app/bot/AdPlayer.h"

#include <cmath>
#include <string>

#include "app/scenario/ScenarioAbort.h"
#include "app/session/GameSession.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

// The simulated network's full-screen test ad, its close button and a rewarded ad's
// count-down ("Reward in N s" until it has paid).
const char* const kTestAd = "TestAd";
const char* const kTestAdClose = "TestAdClose";
const char* const kTestAdTimer = "TestAdTimer";
const char* const kCountingDown = "Reward in";
// The controller's panels that go away by themselves.
const char* const kWaitingPanels[] = {"AdsCounterPanel", "RewardAdsCounter", "AdsLoadingUI"};
// The rewarded offer's question and its accept button.
const char* const kRewardConfirmation = "RewardConfirmationPanel";
const char* const kAcceptReward = "ShowRewardedAdWithOrWithoutConfirmatation";

// Rounds instead of truncating, because the float division can land just under a whole number: 60
// s gives 3600 frames, 0.5 s gives 30.
long FramesOf(float seconds) {
    return std::lround(seconds / AdPlayer::kFrameSeconds);
}

}  // namespace

eng::GameObject* AdPlayer::Shown(const char* name) const {
    return session_.world().Find(name);
}

void AdPlayer::Frame() {
    session_.Step(kFrameSeconds);
}

bool AdPlayer::DealWithScreen() {
    if (eng::GameObject* ad = Shown(kTestAd)) {
        if (ad != shownAd_) {
            shownAd_ = ad;
            // The flag belongs to one showing of an ad. A different object clears it here, and a
            // successful close forgets the ad, so even the same object coming back starts without
            // a timer.
            shownAdHasTimer_ = false;
        }
        const eng::GameObject* timerObject = ad->FindChild(kTestAdTimer);
        const auto* timer = timerObject ? timerObject->GetComponent<eng::Label>() : nullptr;
        if (timer && timerObject->activeInHierarchy()) {
            shownAdHasTimer_ = true;
            if (timer->text.rfind(kCountingDown, 0) == 0) {
                Frame();  // closing now would forfeit the reward
                return true;
            }
        }
        eng::GameObject* closeObject = ad->FindChild(kTestAdClose);
        auto* close = closeObject ? closeObject->GetComponent<eng::Button>() : nullptr;
        if (close && closeObject->activeInHierarchy() && close->Press()) {
            ++adsClosed_;
            // While the count-down text shows, the early return above keeps the close button
            // untouched, so a close that gets here with the flag set counts as a watched reward.
            if (shownAdHasTimer_)
                ++rewardedWatched_;
            shownAd_ = nullptr;
        }
        Frame();
        return true;
    }
    shownAd_ = nullptr;
    for (const char* panel : kWaitingPanels) {
        if (Shown(panel)) {
            Frame();
            return true;
        }
    }
    return false;
}

void AdPlayer::Settle(float quietSeconds) {
    const long quietFrames = FramesOf(quietSeconds);
    long quiet = 0;
    // Each turn passes at most one frame, so 3600 turns bound the wait to 60 s. Quiet frames use
    // up the same limit, so quietSeconds has to stay below it.
    for (long frame = 0; frame < FramesOf(kTimeoutSeconds); ++frame) {
        if (DealWithScreen()) {
            quiet = 0;
            continue;
        }
        if (quiet >= quietFrames)
            return;
        ++quiet;
        Frame();
    }
    // The general wording remains when nothing shows at this moment but the quiet stretch was
    // never long enough; a waiting panel's name takes precedence over the ad's.
    std::string what = Shown(kTestAd) ? kTestAd : "an advertisement panel";
    for (const char* panel : kWaitingPanels) {
        if (Shown(panel))
            what = panel;
    }
    throw ScenarioAbort::Failed(what + " is still on the screen after " +
                                std::to_string(static_cast<int>(kTimeoutSeconds)) +
                                " s of waiting");
}

bool AdPlayer::AcceptRewardOffer(float seconds) {
    // Looks once more than it steps: 2 s means 121 looks and 120 frames, and 0 s is a single look
    // with no time passing.
    for (long frame = 0; frame <= FramesOf(seconds); ++frame) {
        if (Shown(kRewardConfirmation)) {
            eng::GameObject* acceptObject = Shown(kAcceptReward);
            auto* accept = acceptObject ? acceptObject->GetComponent<eng::Button>() : nullptr;
            if (!accept || !accept->Press())
                throw ScenarioAbort::Failed(std::string(kRewardConfirmation) +
                                            " shows without a working " + kAcceptReward);
            return true;
        }
        if (frame < FramesOf(seconds))
            Frame();
    }
    eng::Log::Info("bot: no rewarded offer within " + std::to_string(static_cast<int>(seconds)) +
                   " s (" + kRewardConfirmation + " never showed); no reward is due");
    return false;
}

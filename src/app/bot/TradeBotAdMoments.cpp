// The trade bot's advertisement moments: the way from the first scene to the gameplay scene,
// pause, the bus trip, the keep choice, the reward store, home and restart. Each is played
// through the buttons and zones, with the ads that come dealt with as they come.
#include <string>

#include "app/bot/AdPlayer.h"
#include "app/bot/TradeBot.h"
#include "app/scenario/BodyMover.h"
#include "app/scenario/NameResolver.h"
#include "app/scenario/ScenarioAbort.h"
#include "game/Car.h"
#include "game/GamePlayHUD.h"
#include "game/RewardStorePanel.h"
#include "game/SaveSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Long enough for any ad of a moment to have come up: the count-down panel shows at once.
constexpr float kAdQuietSeconds = 0.25f;
// The rewarded flow: its offer comes at once; between its count-down, the load and the show
// there may be short gaps; the reward reaches the wallet a moment after the close.
constexpr float kOfferSeconds = 2.0f;
// The quiet time asked for after an accepted offer is longer than an ordinary moment's, so that a
// gap between count-down, load and show does not pass for the end of the flow.
constexpr float kRewardQuietSeconds = 2.0f;
constexpr float kRewardDeliverySeconds = 1.0f;
// Logo 7 s, consent, 5 s of loading, the menu's 7 s: well within this.
constexpr int kReachGamePlayFrames = 120 * 60;
constexpr int kTripFrames = 10 * 60;  // a trip takes 7 s of game time
// Rewards are numbered from 1 to this; after the last one the expected next reward is 1 again.
constexpr int kRewardNumbers = 5;
// Reward n pays n times this, so reward 3 pays 1500.
constexpr int kCoinsPerRewardNumber = 500;

}  // namespace

// Creating the player is what turns the advertisement moments on: SettleAds tests the pointer,
// while ReachGamePlay and WatchRewardedOffer use it directly and so need this call first.
void TradeBot::PlayWithAds() {
    ads_ = std::make_unique<AdPlayer>(session_);
}

void TradeBot::SettleAds() {
    if (ads_)
        ads_->Settle(kAdQuietSeconds);
}

// Polls instead of following a fixed script, so it can start from any scene on the way. Each pass
// deals with ads, looks at where the game is, presses at most one button and steps one frame; the
// limit counts these passes.
void TradeBot::ReachGamePlay() {
    eng::World& world = session_.world();
    bool playPressed = false;
    for (int frame = 0; frame < kReachGamePlayFrames; ++frame) {
        ads_->Settle(0.0f);
        const std::string& scene = world.activeScene();
        // The scene can already be active while its loading panel is still there; the bot goes on
        // only once both conditions hold, then lets the objects start.
        if (scene == "GamePlay" && !world.Find("LoadingPanel")) {
            SettleScene(session_);
            return;
        }
        // Consent is looked for in whatever scene is active, and goes before the play button when
        // both are found.
        if (world.Find("AgreeButton")) {
            Press("AgreeButton");
        } else if (scene == "MainMenu" && !world.Find("LoadingPanel") && world.Find("PlayButton")) {
            Press("PlayButton");
            // Kept for the failure message alone: it tells a run stuck before the menu's button
            // from one stuck after it.
            playPressed = true;
            SettleAds();
        }
        session_.Step(kFrameSeconds);
    }
    throw ScenarioAbort::Failed(
        "no gameplay scene within " + std::to_string(kReachGamePlayFrames / 60) + " s (in \"" +
        world.activeScene() + "\"" + (playPressed ? ", play pressed)" : ")"));
}

// Goes by the last digit of the cycle's number: 10 and 20 go home, 5 and 15 restart, and 7 returns
// at once with nothing pressed.
void TradeBot::LeaveAndComeBack(int number) {
    const bool home = number % 10 == 0;
    const bool restart = number % 10 == 5;
    if (!home && !restart)
        return;
    Press("PauseButton");
    SettleAds();
    Press(home ? "HomeButton" : "RestartGame");
    SettleAds();
    if (home)
        ExitAndComeBackInTheMenu();
    // Both ways end here: after home this presses play in the menu again, after a restart it waits
    // for the scene to be ready.
    ReachGamePlay();
}

void TradeBot::ExitAndComeBackInTheMenu() {
    eng::World& world = session_.world();
    for (int frame = 0; frame < kReachGamePlayFrames; ++frame) {
        ads_->Settle(0.0f);
        if (world.activeScene() == "MainMenu" && world.Find("ExitButton")) {
            Press("ExitButton");
            ExpectShown("ExitPanel");
            SettleAds();
            // Answers the exit question by backing out, so the game keeps running and
            // ReachGamePlay can start from the menu.
            Press("BackToMainMenuFromExit");
            ExpectShown("MainMenuPanel");
            return;
        }
        session_.Step(kFrameSeconds);
    }
    throw ScenarioAbort::Failed("no main menu within " + std::to_string(kReachGamePlayFrames / 60) +
                                " s of home");
}

void TradeBot::PauseAndResume() {
    Press("PauseButton");
    ExpectShown("PausePanel");
    SettleAds();
    Press("ResumeButton");
}

// Boards by moving the body into the first stop's trigger, then compares the cash on both sides of
// the press. A missing panel, a wrong fare or a trip that does not end stops the run.
void TradeBot::RideTheBus(Cycle& cycle) {
    NameResolver names(session_.world());
    BodyMover(session_.world()).MoveIntoTrigger(names.Object("busStops[0]"));
    if (!WaitUntilShown("TravelingOptionsPanel", kContactFrames))
        throw ScenarioAbort::Failed("the office's bus stop showed no travel options");
    // Read after the panel shows and before the press, so the difference is the trip alone: 500
    // before must be 480 right after.
    const int cash = SaveSystem::GetPlayerCash();
    Press("TravelDestinationButtons[6]");  // to the market
    // Counted into the cycle so that expectedCashAfter() subtracts it at the end.
    cycle.fares += kBusFare;
    if (SaveSystem::GetPlayerCash() != cash - kBusFare)
        throw ScenarioAbort::Failed("the trip took " +
                                    std::to_string(cash - SaveSystem::GetPlayerCash()) +
                                    ", the fare is " + std::to_string(kBusFare));
    SettleAds();
    if (!WaitUntilHidden("TravelingLoadingPanel", kTripFrames))
        throw ScenarioAbort::Failed("the trip's loading panel is still up after 10 s");
}

void TradeBot::KeepThenDriveBack(Car& car) {
    Press("No_I_Want_To_Keep_This_Car");
    SettleAds();
    // The objective panel returns 2 s after the keep; a player closes it.
    if (!WaitUntilShown("ObjectivePanel", 3 * 60))
        throw ScenarioAbort::Failed("no objective panel after keeping the car");
    Press("ObjectivePanelClose");
    BodyMover(session_.world()).MoveToCar(car);
    // The move alone does not report the contact; the car's enter button is pressed after a frame
    // has run.
    session_.Step(kFrameSeconds);
    Press("CarEnterButton");
    ExpectShown("DriveButton");
    Press("DriveButton");
}

// Measures the result as the change in the ad player's count, so a missing offer and an offer
// whose ad was not watched through both come out as 0.
int TradeBot::WatchRewardedOffer() {
    ++rewardAttempts_;
    const int watched = ads_->rewardedWatched();
    if (ads_->AcceptRewardOffer(kOfferSeconds))
        ads_->Settle(kRewardQuietSeconds);
    else
        ++rewardOffersMissing_;
    Wait(kRewardDeliverySeconds);
    const int earned = ads_->rewardedWatched() - watched;
    // Callers multiply by this result or test it as yes or no, so a second ad for one request
    // would make their sums wrong.
    if (earned > 1)
        throw ScenarioAbort::Failed(std::to_string(earned) + " rewarded ads for one request");
    return earned;
}

int TradeBot::BargainOneMoreTime(Cycle& cycle) {
    cycle.bargainedAgain = true;
    Press("BargainOneMoreTimeButton");
    const int earned = WatchRewardedOffer();
    // The bargain must be back on screen whether or not an ad was watched; only the bonus returned
    // differs.
    ExpectShown("BargainPanel");
    return earned ? GamePlayHUD::kBargainBonusAfterAd : GamePlayHUD::kBargainBonus;
}

void TradeBot::UseRewardStore(Cycle& cycle) {
    // A store not used yet has no saved value and counts as reward 1. The range check below keeps
    // the button index within 0 to 4.
    const int number = eng::PlayerPrefs::GetInt(RewardStorePanel::UnlockedButtonKey, 1);
    if (number < 1 || number > kRewardNumbers)
        throw ScenarioAbort::Failed("the reward store's unlocked reward is " +
                                    std::to_string(number));
    const int cash = SaveSystem::GetPlayerCash();
    Press("RewardStoreButton");
    ExpectShown("RewardAdsStore");
    Press("RewardButtons[" + std::to_string(number - 1) + "]");
    const int earned = WatchRewardedOffer();
    cycle.rewardNumber = number;
    // With one ad watched, reward 3 is due 1 * 500 * 3 = 1500 coins; with none watched, 0. The
    // wallet must have grown by exactly this.
    cycle.reward = earned * kCoinsPerRewardNumber * number;
    const int got = SaveSystem::GetPlayerCash() - cash;
    if (got != cycle.reward)
        throw ScenarioAbort::Failed("reward " + std::to_string(number) + " paid " +
                                    std::to_string(got) + " after " + std::to_string(earned) +
                                    " rewarded ad(s) watched; " + std::to_string(cycle.reward) +
                                    " was due");
    const int unlocked = eng::PlayerPrefs::GetInt(RewardStorePanel::UnlockedButtonKey, 1);
    // A paid reward unlocks the next one, wrapping at the end: 2 gives 2 % 5 + 1 = 3, and 5 gives
    // 5 % 5 + 1 = 1. Without an ad the same reward stays unlocked.
    const int expected = earned ? number % kRewardNumbers + 1 : number;
    if (unlocked != expected)
        throw ScenarioAbort::Failed("after reward " + std::to_string(number) +
                                    " the unlocked reward is " + std::to_string(unlocked) +
                                    ", should be " + std::to_string(expected));
    if (!earned)
        eng::Log::Info("bot: reward " + std::to_string(number) + " paid nothing, as no " +
                       "rewarded ad was watched");
    Press("CloseRewardAdsStore");
}

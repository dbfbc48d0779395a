#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/CarCatalogue.h"
#include "app/session/GameSession.h"

class AdPlayer;
class Car;
class PlayerHands;

// Plays trade cycles in the gameplay scene the way a player would: walks up to the cheapest
// car for sale, haggles it down to the lowest deal, buys it, drives it into the office zone,
// sells it with one bargain, and checks the cash and the car's removal after each cycle. It
// moves the body and presses buttons only (as scenario scripts do); it reads the store and
// the cars' data to choose and to check. Time runs on the session's virtual clock.
//
// Played with advertisements (PlayWithAds), it also meets every advertisement moment of the
// game: TradeBotAdMoments.cpp holds the boot through the menu, the pause, the bus trip, the
// keep choice, the reward store, home and restart.
class TradeBot {
public:
    // What one cycle did, in the numbers the player saw.
    struct Cycle {
        int number = 0;  // from 1
        int carIndex = 0;
        std::string carName;
        int price = 0;                // asking price
        int offer = 0;                // the accepted offer: price less the discount
        int resale = 0;               // the car's resale value
        int bonus = 0;                // the bargain's bonus
        bool bargainedAgain = false;  // "Bargain One More Time" was asked for
        int fares = 0;                // bus fares paid on the way
        int rewardNumber = 0;         // the reward store's reward asked for (0: none)
        int reward = 0;               // the coins it paid
        int cashBefore = 0;
        int cashAfter = 0;

        int discount() const { return price - offer; }
        int soldFor() const { return resale + bonus; }
        // The cash a cycle should leave: (resale + bonus) - (price - discount) more, with the
        // fares paid and the rewards earned on the way.
        int expectedCashAfter() const { return cashBefore + soldFor() - offer - fares + reward; }
    };

    enum class Outcome {
        Done,               // every cycle asked for held
        NothingAffordable,  // stopped cleanly: the cheapest car left costs more than the cash
        NoCarLeft,          // stopped cleanly: every car is bought or sold
        Broken,             // an expectation of a cycle did not hold (see message())
        CannotStart,        // not in a gameplay scene the bot can play
    };

    static constexpr int kBusFare = 20;  // what the game takes for one trip

    explicit TradeBot(GameSession& session);
    ~TradeBot();

    // Plays up to `cycles` cycles, reporting each finished one to `onCycle`.
    Outcome Run(int cycles, const std::function<void(const Cycle&)>& onCycle = {});

    // From now on a sold-out town does not stop the run: the bot starts a new career (the
    // game's keys of the old one cleared together, in one write group), relaunches the game
    // in `scene` and goes on. `onNewCareer` hears each new career's number (from 2).
    void KeepPlayingNewCareers(std::string scene, std::function<void(int)> onNewCareer = {});
    int careers() const { return careers_; }  // played or begun, from 1

    // From now on the bot plays with the advertisement framework running (the remote switches
    // are the caller's): it reaches the gameplay scene from the first scene through consent
    // and menu (at the start and at each new career), closes each test ad as a player would,
    // accepts rewarded offers, and every few cycles also pauses, rides the bus, keeps the car
    // once before selling it, bargains once more, uses the reward store, goes home or
    // restarts.
    void PlayWithAds();
    // What it did with the ads so far (null unless PlayWithAds).
    const AdPlayer* adPlayer() const { return ads_.get(); }
    // Rewarded requests (reward store visits and bargains once more), and those that ended
    // without a rewarded offer.
    int rewardAttempts() const { return rewardAttempts_; }
    int rewardOffersMissing() const { return rewardOffersMissing_; }

    // The cycles played, in order. A run that is told not to keep them (KeepCycles(false):
    // a long headless run, which reports each one as it goes) keeps only the count and the
    // last one, so its memory does not grow with every cycle.
    const std::vector<Cycle>& cycles() const { return cycles_; }
    void KeepCycles(bool keep) { keepCycles_ = keep; }
    int played() const { return played_; }
    // The last cycle played; only while played() > 0.
    const Cycle& lastCycle() const { return last_; }
    // Why the run stopped (empty after Done).
    const std::string& message() const { return message_; }

    // Lets the scene's objects start, as after any scene load (GameSession::Settle).
    static void SettleScene(GameSession& session);

private:
    // --- Choosing ------------------------------------------------------------------------
    bool CanStart();
    void StartNewCareer();
    // The cheapest car still for sale (lowest index on a tie), or null when none is left.
    Car* CheapestForSale() const;
    static int DealOffer(int price);  // the lowest offer in the deal band

    // --- One cycle (each step throws ScenarioAbort when the game does not follow) --------
    Cycle PlayCycle(Car& car, int number);
    void BuyWithLowestDeal(Car& car, Cycle& cycle);
    void DriveToOfficeAndSell(Car& car, Cycle& cycle);
    void CheckSold(const Cycle& cycle) const;

    // --- Advertisement moments (TradeBotAdMoments.cpp; with PlayWithAds only) -------------
    // From wherever the game is (logo, consent, menu, a pending scene change) to a started
    // gameplay scene.
    void ReachGamePlay();
    // Home or restart, by the cycle's number, before its car is chosen.
    void LeaveAndComeBack(int number);
    // In the menu after home: the exit question, then back to the menu.
    void ExitAndComeBackInTheMenu();
    void PauseAndResume();
    void RideTheBus(Cycle& cycle);
    // At the office: keep the car (parked, the character out), walk back to it, drive in again.
    void KeepThenDriveBack(Car& car);
    void UseRewardStore(Cycle& cycle);
    // The bargain's rewarded raise; the bonus it leaves (800 after a watched ad, else 500).
    int BargainOneMoreTime(Cycle& cycle);
    // Accepts the rewarded offer and lets its ad come and go; how many rewarded ads were
    // watched meanwhile (0 or 1).
    int WatchRewardedOffer();
    // Lets the ads of a moment come and go; nothing without PlayWithAds.
    void SettleAds();
    void ArriveAtOffice();

    // --- Acting like a player ------------------------------------------------------------
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // A trigger contact is reported at the start of the next frame; a little slack beyond that.
    static constexpr int kContactFrames = 3;
    void Act(const std::string& name, const std::function<void(const PlayerHands&)>& act);
    void Press(const std::string& name);
    void Type(const std::string& name, const std::string& text);
    void ExpectShown(const std::string& name);
    void Wait(float seconds);
    // Frames until `name` shows, at most `maxFrames`; whether it did.
    bool WaitUntilShown(const std::string& name, int maxFrames);
    bool WaitUntilHidden(const std::string& name, int maxFrames);

    GameSession& session_;
    std::optional<std::string> newCareerScene_;  // set: a sold-out town starts a new career
    std::function<void(int)> onNewCareer_;
    CarCatalogue catalogue_;  // the cars' names, read once for every career
    int careers_ = 1;
    std::vector<Cycle> cycles_;
    bool keepCycles_ = true;
    int played_ = 0;
    Cycle last_;
    std::string message_;
    std::unique_ptr<AdPlayer> ads_;
    int rewardAttempts_ = 0;
    int rewardOffersMissing_ = 0;
};

/*
 * Plays the game's trade from end to end through its own screen: buy the cheapest car at a haggled
 * price, drive it to the office, sell it, then compare the cash, flags and wallet with what the
 * cycle recorded. Run chooses the car and PlayCycle leads it through the buying, selling and
 * checking steps, which depend on that order. A step that fails throws ScenarioAbort, and Run
 * turns it into an Outcome with a message. When ads_ is set, the bot also clears advertisements
 * before its presses and adds side trips on certain cycle numbers.
 */
#include "app/bot/TradeBot.h"

#include <cmath>

#include "app/bot/AdPlayer.h"
#include "app/scenario/BodyMover.h"
#include "app/scenario/CarCatalogue.h"
#include "app/scenario/NameResolver.h"
#include "app/scenario/PlayerHands.h"
#include "app/scenario/ScenarioAbort.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "game/GamePlayHUD.h"
#include "game/RewardStorePanel.h"
#include "game/SaveSystem.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTransaction.h"
#include "platform/ui/Label.h"

namespace {

// The key a car's parking is remembered under (car name + suffix), as the game writes it.
// The seller answers an offer after 1 s; the sold car is gone 1.5 s after the sale and the
// sold panel shows at 2 s.
constexpr float kAnswerWait = 1.0f;
constexpr float kAfterSaleWait = 2.5f;

std::string Describe(const std::string& what, int expected, int found) {
    return what + " should be " + std::to_string(expected) + ", is " + std::to_string(found);
}

}  // namespace

TradeBot::TradeBot(GameSession& session) : session_(session) {}

TradeBot::~TradeBot() = default;

void TradeBot::SettleScene(GameSession& session) {
    session.Settle();
}

// ---------------------------------------------------------------------------------------
// Running

TradeBot::Outcome TradeBot::Run(int cycles, const std::function<void(const Cycle&)>& onCycle) {
    // Only the message starts afresh; played_ and the kept cycles carry on from an earlier call,
    // while the cycle numbers start at 1 again.
    message_.clear();
    if (ads_) {
        try {
            ReachGamePlay();
        } catch (const ScenarioAbort& e) {
            message_ = e.what();
            return Outcome::CannotStart;
        }
    }
    if (!CanStart())
        return Outcome::CannotStart;
    for (int i = 1; i <= cycles; ++i) {
        if (ads_) {
            try {
                LeaveAndComeBack(i);
            } catch (const ScenarioAbort& e) {
                message_ = "before cycle " + std::to_string(i) + ": " + e.what();
                return Outcome::Broken;
            }
        }
        Car* car = CheapestForSale();
        // Starting over is opt-in: without a scene from KeepPlayingNewCareers, running out of cars
        // ends the run with NoCarLeft.
        if (!car && newCareerScene_) {
            try {
                StartNewCareer();
            } catch (const ScenarioAbort& e) {
                message_ = "new career: " + std::string(e.what());
                return Outcome::CannotStart;
            }
            if (!CanStart())
                return Outcome::CannotStart;
            // The relaunch replaced the world, so the car has to be looked up in the new one.
            car = CheapestForSale();
        }
        if (!car) {
            message_ = "no car is left for sale";
            return Outcome::NoCarLeft;
        }
        const int cash = SaveSystem::GetPlayerCash();
        // Compares the haggled price, not the listed one: a car at 10000 can be bought with
        // exactly 8000. A lower price never gives a higher offer, so if the cheapest car is too
        // dear, all the others are too.
        if (DealOffer(car->priceInCash) > cash) {
            message_ = "no car is affordable: the cheapest, " + car->carName + " at " +
                       std::to_string(car->priceInCash) + " (" +
                       std::to_string(DealOffer(car->priceInCash)) + " after haggling), costs " +
                       "more than the cash " + std::to_string(cash);
            return Outcome::NothingAffordable;
        }
        // Copied now because the sale removes the car from the world; the handler below may run
        // after that and must not touch the car.
        const std::string name = car->carName;
        try {
            last_ = PlayCycle(*car, i);
        } catch (const ScenarioAbort& e) {
            message_ = "cycle " + std::to_string(i) + " (" + name + "): " + e.what();
            return Outcome::Broken;
        }
        // Counts finished cycles only. When PlayCycle throws, last_ still holds the cycle before
        // it.
        ++played_;
        if (keepCycles_)
            cycles_.push_back(last_);
        if (onCycle)
            onCycle(last_);
    }
    return Outcome::Done;
}

void TradeBot::KeepPlayingNewCareers(std::string scene, std::function<void(int)> onNewCareer) {
    newCareerScene_ = std::move(scene);
    onNewCareer_ = std::move(onNewCareer);
}

// The keys of a career: the cash, each car's bought, sold and parked flags, and the reward
// store's progress. They go together, so a run that is killed meanwhile leaves the old career
// or the new one, never half of each. The install's own keys (consent, the first-run bonus)
// stay.
void TradeBot::StartNewCareer() {
    eng::PreferenceStore& prefs = session_.prefs();
    {
        // The inner block ends the transaction before the relaunch below, so the new run does not
        // start inside it.
        eng::PrefsTransaction transaction(&prefs);
        prefs.DeleteKey(SaveSystem::PlayerCashKey);
        for (int index = 0; index < CarManager::kCarCount; ++index) {
            const std::optional<std::string> name = catalogue_.NameOf(index);
            // An index without a catalogue name has no keys to build, so it is passed over.
            if (!name)
                continue;
            prefs.DeleteKey(SaveSystem::CarPurchaseStatusPrefix + *name);
            prefs.DeleteKey(SaveSystem::CarSoldStatusPrefix + *name);
            prefs.DeleteKey(*name + CarManager::ParkedSuffix);
        }
        prefs.DeleteKey(RewardStorePanel::UnlockedButtonKey);
    }
    if (ads_) {
        session_.Relaunch();  // from the first scene, as the framework starts there
        ReachGamePlay();
    } else {
        // Run checks that newCareerScene_ is set before it calls this, which is what makes the
        // dereference valid.
        session_.RelaunchInto(*newCareerScene_);
    }
    ++careers_;
    if (onNewCareer_)
        onNewCareer_(careers_);
}

// Checks for the objects a cycle cannot do without, and names just the first one missing in
// message_. Run asks again after a new career, since that loads a scene anew.
bool TradeBot::CanStart() {
    eng::World& world = session_.world();
    const char* missing = nullptr;
    if (!world.FindObjectOfType<GamePlayHUD>(true))
        missing = "no gameplay screen (GamePlayHUD)";
    else if (!world.FindObjectOfType<CarManager>(true))
        missing = "no CarManager";
    else if (!world.FindObjectOfType<VehicleEnterExitManager>(true))
        missing = "no VehicleEnterExitManager";
    else if (world.FindAllByName("OfficeZone").empty())
        missing = "no OfficeZone";
    if (!missing)
        return true;
    message_ = std::string("cannot play in scene \"") + world.activeScene() + "\": " + missing;
    return false;
}

Car* TradeBot::CheapestForSale() const {
    Car* best = nullptr;
    for (Car* car : session_.world().FindObjectsOfType<Car>()) {
        // Looks at the live flag and the stored one, so a car that was bought but not sold is
        // passed over as well.
        if (car->isPurchased || SaveSystem::GetCarSoldStatus(car->carName))
            continue;
        // Equal prices go to the lower index, so the choice does not depend on the order in which
        // the world lists its cars: of cars 2 and 5 at the same price, car 2 wins.
        if (!best || car->priceInCash < best->priceInCash ||
            (car->priceInCash == best->priceInCash && car->carIndex < best->carIndex))
            best = car;
    }
    return best;
}

// A fifth off, with the discount rounded down by integer division: 9999 / 5 is 1999, so the offer
// is 8000. A price under 5 gets no discount.
int TradeBot::DealOffer(int price) {
    return price - price / 5;
}

// ---------------------------------------------------------------------------------------
// One cycle

TradeBot::Cycle TradeBot::PlayCycle(Car& car, int number) {
    // Copies what later checks need while the car still exists; after the sale the reference must
    // not be used. The cash is read before the side trips, so whatever they add or spend falls
    // between cashBefore and cashAfter.
    Cycle cycle;
    cycle.number = number;
    cycle.carIndex = car.carIndex;
    cycle.carName = car.carName;
    cycle.price = car.priceInCash;
    cycle.offer = DealOffer(car.priceInCash);
    cycle.cashBefore = SaveSystem::GetPlayerCash();
    if (ads_) {
        // Cycles 2, 7, 12 and so on visit the reward store; cycles 1, 5, 9 and so on may take the
        // bus. With 8100 in cash and an offer of 8000, the ride is taken only if the fare is at
        // most 100.
        if (number % 5 == 2)
            UseRewardStore(cycle);
        // The fare only when the car stays affordable after it.
        if (number % 4 == 1 && SaveSystem::GetPlayerCash() - kBusFare >= cycle.offer)
            RideTheBus(cycle);
    }
    BuyWithLowestDeal(car, cycle);
    if (ads_ && number % 3 == 0)
        PauseAndResume();
    DriveToOfficeAndSell(car, cycle);
    cycle.cashAfter = SaveSystem::GetPlayerCash();
    CheckSold(cycle);
    return cycle;
}

void TradeBot::BuyWithLowestDeal(Car& car, Cycle& cycle) {
    BodyMover(session_.world()).MoveToCar(car);
    session_.Step(kFrameSeconds);  // the enter button follows the vehicle in reach
    Press("CarEnterButton");
    ExpectShown("CarDetailPanel");
    const std::string shownName =
        NameResolver(session_.world()).Get<eng::Label>("CarName", "a label").text;
    // Guards against dealing for a neighbouring car: the enter button acts on the vehicle in
    // reach, which need not be the one that was meant.
    if (shownName != car.carName)
        throw ScenarioAbort::Failed("the detail panel shows " + shownName);

    Press("NegotiateButton");
    ExpectShown("NegotiationPanel");
    Type("OfferPriceInputField", std::to_string(cycle.offer));
    Press("OfferPriceButton");
    Wait(kAnswerWait);
    Press("AcceptButton");
    ExpectShown("CarDetailPanel");

    // Read right before the purchase instead of using cycle.cashBefore, which the reward store or
    // a bus fare may have made out of date.
    const int cashAtBuy = SaveSystem::GetPlayerCash();
    Press("BuyButton");
    const int paid = cashAtBuy - SaveSystem::GetPlayerCash();
    if (paid != cycle.offer)
        throw ScenarioAbort::Failed(Describe("the purchase's cost", cycle.offer, paid));
    // The flag on the car and the one in the store must both be set, since either could change
    // without the other.
    if (!car.isPurchased || !SaveSystem::GetCarPurchaseStatus(car.carName))
        throw ScenarioAbort::Failed("the car is not marked bought after Buy");
    // ExpectShown does not clear ads as Press does, so they are settled explicitly before looking
    // for the panel.
    SettleAds();
    ExpectShown("CarPurchasedPanel");
    Press("CarPurchasedPanelClose");
}

void TradeBot::DriveToOfficeAndSell(Car& car, Cycle& cycle) {
    Press("DriveButton");
    auto* manager = session_.world().FindObjectOfType<VehicleEnterExitManager>(true);
    const VehicleController* driven = manager ? manager->CurrentVehicle() : nullptr;
    // Compares the game objects, because the vehicle controller and the Car are separate
    // components of the same object.
    if (!driven || &driven->gameObject() != &car.gameObject())
        throw ScenarioAbort::Failed("Drive did not seat the character in the car");

    ArriveAtOffice();
    // Cycles 4, 10, 16 and so on keep the car first and come back, so the question has to be
    // raised by a second arrival before it can be answered with a sale.
    if (ads_ && cycle.number % 6 == 4) {
        KeepThenDriveBack(car);
        ArriveAtOffice();
    }
    Press("Yes_I_Want_to_Sell");
    ExpectShown("SellButton");

    // The resale value as the game holds it when selling (set when the car started).
    cycle.resale = car.resaleValue;
    Press("BargainButton");
    ExpectShown("BargainPanel");
    cycle.bonus = GamePlayHUD::kBargainBonus;
    // Cycles 3, 10, 17 and so on try for a better bargain, and the amount returned replaces the
    // standard bonus. Cycle 10 also takes the detour above.
    if (ads_ && cycle.number % 7 == 3)
        cycle.bonus = BargainOneMoreTime(cycle);
    Press("BargainSuccessful");
    Press("SellButton");
    SettleAds();
    // By the end of this wait the car should be gone, so nothing after it uses the reference.
    Wait(kAfterSaleWait);
    // The sold panel has come (2 s after the sale); a player closes it to go on.
    ExpectShown("CarSoldPanel");
    Press("CarSoldPanelClose");
}

// Puts the character's body into the zone and then gives the game up to kContactFrames frames to
// notice the contact and ask its question.
void TradeBot::ArriveAtOffice() {
    BodyMover(session_.world())
        .MoveIntoTrigger(NameResolver(session_.world()).Object("OfficeZone"));
    if (!WaitUntilShown("ConfrirmationPanel", kContactFrames))
        throw ScenarioAbort::Failed("arriving at the office showed no sell-or-keep question");
}

// Works from the cycle's copies alone, as the car no longer exists. The cash comes first, because
// its message lists the amounts that explain a difference.
void TradeBot::CheckSold(const Cycle& cycle) const {
    if (cycle.cashAfter != cycle.expectedCashAfter())
        throw ScenarioAbort::Failed(
            Describe("the cash after the cycle", cycle.expectedCashAfter(), cycle.cashAfter) +
            " (before " + std::to_string(cycle.cashBefore) + ", paid " +
            std::to_string(cycle.offer) + ", resale " + std::to_string(cycle.resale) + " + " +
            std::to_string(cycle.bonus) + ")");
    if (!SaveSystem::GetCarSoldStatus(cycle.carName))
        throw ScenarioAbort::Failed("the sold car's sale flag is not stored");
    // Searches by index, since a leftover car in the world would otherwise go unnoticed while its
    // stored flag already says sold.
    if (NameResolver(session_.world()).FindCar(cycle.carIndex))
        throw ScenarioAbort::Failed("the sold car is still in the town " +
                                    std::to_string(kAfterSaleWait) + " s after the sale");
    const std::string wallet =
        NameResolver(session_.world()).Get<eng::Label>("Wallet", "a label").text;
    // Expects the bare number: 12500 in cash must read "12500", without a separator or currency
    // sign.
    if (wallet != std::to_string(cycle.cashAfter))
        throw ScenarioAbort::Failed("the wallet shows " + wallet + ", the cash is " +
                                    std::to_string(cycle.cashAfter));
    auto* manager = session_.world().FindObjectOfType<VehicleEnterExitManager>(true);
    if (manager && manager->IsDriving())
        throw ScenarioAbort::Failed("the character is still seated after the sale");
}

// ---------------------------------------------------------------------------------------
// Acting like a player

// The player's hands, as scenario scripts use them; what they find is told with the name.
void TradeBot::Act(const std::string& name, const std::function<void(const PlayerHands&)>& act) {
    try {
        act(PlayerHands(session_.world()));
    } catch (const ScenarioAbort& e) {
        // A step that cannot run is passed on unchanged, keeping its kind. Only a failed one gets
        // the widget's name in front, as in "BuyButton is ...".
        if (e.kind() == ScenarioAbort::Kind::CannotRun)
            throw;
        throw ScenarioAbort::Failed(name + " is " + e.what());
    }
}

void TradeBot::Press(const std::string& name) {
    if (ads_)
        ads_->Settle(0.0f);  // a player cannot reach the game under a full-screen ad
    Act(name, [&name](const PlayerHands& hands) { hands.Tap(name); });
}

// Clears no ads itself, so it relies on the Press before it having left the field within reach.
void TradeBot::Type(const std::string& name, const std::string& text) {
    Act(name, [&](const PlayerHands& hands) { hands.Type(name, text); });
}

void TradeBot::ExpectShown(const std::string& name) {
    Act(name, [&name](const PlayerHands& hands) { hands.ExpectShown(name, true); });
}

// Steps the game without closing ads, so callers settle those first. 2.5 s comes to 150 frames.
void TradeBot::Wait(float seconds) {
    const long frames = std::lround(seconds / kFrameSeconds);
    for (long i = 0; i < frames; ++i)
        session_.Step(kFrameSeconds);
}

// Looks before each step and once after the last, so something already hidden costs no time, and a
// limit of 0 still gets one look.
bool TradeBot::WaitUntilHidden(const std::string& name, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (!NameResolver(session_.world()).Object(name).activeInHierarchy())
            return true;
        session_.Step(kFrameSeconds);
    }
    return !NameResolver(session_.world()).Object(name).activeInHierarchy();
}

// Steps before it looks, unlike WaitUntilHidden, so the game can first react to what was just
// done. At least one frame passes before a true answer, and a limit of 0 gives false without
// looking.
bool TradeBot::WaitUntilShown(const std::string& name, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        session_.Step(kFrameSeconds);
        if (NameResolver(session_.world()).Object(name).activeInHierarchy())
            return true;
    }
    return false;
}

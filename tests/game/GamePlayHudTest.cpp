// The gameplay screen on the real scene: inspection and purchase, negotiation, bargaining and
// the office sale.
#include <string>
#include <vector>

#include "GamePlayFixture.h"
#include "game/BusStopHandler.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// These lines are compared exactly with what the screen shows, including the unusual spelling, the
// capitals and the spaces around the line break. A change of wording has to be made in the game
// text and here together.
const std::string kInsulting =
    "Are You Out OF Your Mind ??? \n How Dare You Offer Me That Low of a Price ?";
const std::string kTooLow = "Nope, I am Not Gonna Sell My Car At this Low Price, No Way Man";
const std::string kDeal = "Hmmm Your Offer Dosen't Sound Bad, Okay Deal is Done From My Side";
const std::string kInvalidOffer = "Please Enter a Valid Offer Amount..";
const std::string kTooHigh = "Your offer Cannot Acceed or Match Price of Car";

}  // namespace

// --- The scene --------------------------------------------------------------------------

using GamePlaySceneTest = GamePlayFixture;

// The list order is the rule under test: position i must match the stop's index, its name and its
// object name, so "Market" has to be stop 6 and "busStops[6]".
TEST_F(GamePlaySceneTest, ScreenIsWiredToTheWorldAndTheStops) {
    GamePlayHUD& hud = Hud();
    EXPECT_EQ(hud.PlayerCharacter.get(), &Character());
    EXPECT_TRUE(hud.CharacterCamera && hud.VehicleCamera && hud.CharacterCameraRig);
    EXPECT_TRUE(hud.CarDetailPanel && hud.OfferPriceInputField && hud.RewardAdsStore);
    const std::vector<std::string> names = {"Office",      "Auction",     "Junkyard", "Neighbour01",
                                            "Neighbour02", "Neighbour03", "Market"};
    ASSERT_EQ(hud.busStops.size(), names.size());
    ASSERT_EQ(hud.TravelDestinationButtons.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(hud.busStops[i]) << i;
        EXPECT_EQ(hud.busStops[i]->BusStopIndex, static_cast<int>(i));
        EXPECT_EQ(hud.busStops[i]->BusStopName, names[i]);
        EXPECT_EQ(hud.busStops[i]->gameObject().name(), "busStops[" + std::to_string(i) + "]");
    }
}

TEST_F(GamePlaySceneTest, StartShowsOnlyTheObjectivePanel) {
    EXPECT_TRUE(Shown("ObjectivePanel"));
    for (const char* panel :
         {"CarDetailPanel", "NegotiationPanel", "BargainPanel", "ConfrirmationPanel",
          "CarPurchasedPanel", "CarSoldPanel", "TravelingOptionsPanel", "TravelingLoadingPanel",
          "PausePanel", "LoadingPanel", "RewardAdsStore", "NotEnoughCoinsWarning"})
        EXPECT_FALSE(Shown(panel)) << panel;
    EXPECT_TRUE(Shown("PauseButton"));
    EXPECT_TRUE(Shown("RewardStoreButton"));
    // The same 20 is what the trip to the market takes from the wallet in the test without a
    // character.
    EXPECT_EQ(Text("TravelingFareAndWarning"), "Fare is 20$ For Single Travel");
}

TEST_F(GamePlaySceneTest, CloseButtonsHideTheirPanel) {
    // A close button is named after its panel with "Close" added, so one loop serves all three.
    // The panel is switched on first because two of them are hidden at the start.
    for (const std::string panel : {"CarPurchasedPanel", "CarSoldPanel", "ObjectivePanel"}) {
        Obj(panel)->SetActive(true);
        EXPECT_TRUE(Press(panel + "Close")) << panel;
        EXPECT_FALSE(Shown(panel)) << panel;
    }
}

TEST_F(GamePlaySceneTest, ButtonSoundWithoutSoundControllerIsLoggedAndTheHandlerGoesOn) {
    Obj("CarDetailPanel")->SetActive(true);
    ASSERT_TRUE(Press("CloseCarDetailPanel"));
    EXPECT_FALSE(Shown("CarDetailPanel"));
    // Reaching this line in the log shows that the sound was attempted and found no controller,
    // while the panel above still closed.
    EXPECT_TRUE(eng::Log::Contains("No SoundController in the scene"));
}

TEST_F(GamePlaySceneTest, WalletLabelFollowsTheCashWithinOneFrame) {
    EXPECT_EQ(Text("Wallet"), "3000");
    SetCash(1234);
    // The label may lag behind the stored cash by one frame, so a frame is run before reading it.
    Step();
    EXPECT_EQ(Text("Wallet"), "1234");
}

// Every handler that acts on the current car, run the way its buttons would run it.
void RunEveryCarHandler(GamePlayHUD& hud, eng::InputField& offer) {
    hud.BuyCarButtonWithCash();
    hud.NogotiateButtonFunc();
    // A valid number lets the offer handler get past its format check, so what it does without a
    // car is really reached.
    offer.SetText("100");
    hud.OfferPriceButton();
    hud.AcceptNegotiatedValue();
    hud.LeaveNegotiationPanel();
    hud.DriveButton_GetInVehicle();
    hud.Yes_I_Want_to_Sell();
    hud.BargainButtonFunc();
    hud.GiveBargainRewardAfterAD();
    hud.BargainSuccessful();
    hud.SellMyCurrentCar();
    hud.No_I_Want_To_Keep_This_Car();
}

// There are two ways to have no current car: none was opened yet, or the one on display was
// destroyed. In both, the handlers are called directly, past any hidden buttons, and must leave
// cash, discount and ownership alone.
TEST_F(GamePlaySceneTest, WithoutACurrentCarNoHandlerPaysOrCharges) {
    for (const bool removedWhileShown : {false, true}) {
        SCOPED_TRACE(removedWhileShown ? "car removed while its panel is open" : "no panel yet");
        FreshInstall();
        if (removedWhileShown) {
            Car* car = CarByIndex(0);
            ASSERT_NE(car, nullptr);
            WalkUpAndInteract(car->gameObject());
            ASSERT_TRUE(Shown("CarDetailPanel"));
            W().Destroy(&car->gameObject());
            Step();
        }
        // The reference held by the screen must turn empty once its car is destroyed, rather than
        // keep pointing at a removed object.
        ASSERT_FALSE(Hud().CurrentCar);
        RunEveryCarHandler(Hud(), *Obj("OfferPriceInputField")->GetComponent<eng::InputField>());
        // Three seconds outlast the 1.5 and 2 second delays of the sale, so a payment or change
        // that came late would be caught too.
        RunFor(3.0);
        EXPECT_EQ(Cash(), 3000);
        EXPECT_EQ(Hud().NegotiatedValue, 0);
        EXPECT_FALSE(Vehicles().IsDriving());
        for (Car* c : W().FindObjectsOfType<Car>(true))
            EXPECT_FALSE(c->isPurchased) << c->carName;
    }
}

TEST_F(GamePlaySceneTest, WithoutTheCharacterTheTripAndTheExitControlStillRun) {
    W().Destroy(&Character());
    Step();
    ASSERT_FALSE(Hud().PlayerCharacter);
    // With the character gone the control must simply return; the trip that follows must still
    // charge its fare and close its loading panel.
    Vehicles().Interact();
    Hud().TravelToTheGivenPoint("Market");
    EXPECT_TRUE(Shown("TravelingLoadingPanel"));
    RunFor(7.0);
    EXPECT_FALSE(Shown("TravelingLoadingPanel"));
    // 3000 less the single fare of 20.
    EXPECT_EQ(Cash(), 2980);
}

// --- Inspection and purchase -------------------------------------------------------------

class PurchaseTest : public GamePlayFixture {
protected:
    // GoogleTest runs the constructor before SetUp, so the prices are in place by the time the
    // fixture prepares the scene. Each entry is a car index and its price.
    PurchaseTest() { prices = {{0, 10000}}; }
    // The car is looked up again at each call because a reload replaces it. It must not be called
    // once the car has been removed, as the result is dereferenced unchecked.
    Car& car() { return *CarByIndex(0); }
};

TEST_F(PurchaseTest, CarEnterButtonOpensTheLockedPanelWithTheCarsData) {
    // 220.5 and 5.25 are exact in binary floating point, so the labels can be compared as text
    // without rounding noise. The whole value 72 checks that no decimals are added.
    car().topSpeed = 220.5f;
    car().DirtValue = 72.0f;
    car().DamageValue = 5.25f;
    WalkUpAndInteract(car().gameObject());
    EXPECT_TRUE(Shown("CarDetailPanel"));
    EXPECT_EQ(Hud().CurrentCar.get(), &car());
    EXPECT_EQ(Text("CarName"), car().carName);
    EXPECT_EQ(Text("BrandName"), car().brand);
    EXPECT_EQ(Text("Year"), std::to_string(car().year));
    EXPECT_EQ(Text("TopSpeed"), "220.5");
    EXPECT_EQ(Text("CashValue"), "10000");
    EXPECT_EQ(Text("ResaleValue"), "12500");
    EXPECT_EQ(Text("DirtValue"), "72%");
    EXPECT_EQ(Text("DamageValue"), "5.25%");
    EXPECT_EQ(Text("Status"), "Locked");
    // The bar is the share of a fixed 450, so 220.5 fills it to 0.49. The dirt bar is a share of
    // 100, so 72 gives 0.72.
    EXPECT_FLOAT_EQ(Hud().SpeedFiller->fillAmount, 220.5f / 450.0f);
    EXPECT_FLOAT_EQ(Hud().DirtFiller->fillAmount, 0.72f);
    EXPECT_TRUE(Shown("BuyButton"));
    EXPECT_TRUE(Shown("NegotiateButton"));
    for (const char* hidden : {"DriveButton", "SellButton", "BargainButton"})
        EXPECT_FALSE(Shown(hidden)) << hidden;

    car().topSpeed = 220.0f;
    Hud().ShowCarDetailPanel(&car());
    EXPECT_EQ(Text("TopSpeed"), "220");
}

TEST_F(PurchaseTest, BuyingTurnsThePanelToOwned) {
    BuyWithCash(car(), 10000);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(Text("Status"), "Owned");
    EXPECT_TRUE(Shown("DriveButton"));
    EXPECT_FALSE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("NegotiateButton"));
    EXPECT_TRUE(Shown("CarPurchasedPanel"));
}

// Handlers belong to the Car class and not to one car, so they would survive a reload unless they
// are dropped. The purchase after the reload must not reach the counter registered before it.
TEST_F(PurchaseTest, ANewRunForgetsTheHandlersOfTheLastOne) {
    int purchases = 0;
    Car::SubscribeOnCarPurchased([&](Car&) { ++purchases; });
    Load();  // the process ends and starts again on the same store
    BuyWithCash(car(), 10000);
    EXPECT_EQ(purchases, 0);
}

TEST_F(PurchaseTest, DriveButtonSeatsTheCharacterAndClosesThePanel) {
    BuyWithCash(car(), 10000);
    ASSERT_TRUE(Press("DriveButton"));
    EXPECT_EQ(Vehicles().CurrentVehicle(), car().gameObject().GetComponent<VehicleController>());
    EXPECT_FALSE(Shown("CarDetailPanel"));
}

TEST_F(PurchaseTest, ClosingThePanelDropsDiscountAndBonus) {
    WalkUpAndInteract(car().gameObject());
    // Both amounts are set directly, which keeps this test independent of the negotiation and
    // bargain steps that normally produce them.
    Hud().NegotiatedValue = 1500;
    Hud().BargainedValue = 500;
    ASSERT_TRUE(Press("CloseCarDetailPanel"));
    EXPECT_FALSE(Shown("CarDetailPanel"));
    EXPECT_EQ(Hud().NegotiatedValue, 0);
    EXPECT_EQ(Hud().BargainedValue, 0);
}

TEST_F(PurchaseTest, DiscountOfOneCarDoesNotCarryOverToAnother) {
    WalkUpAndInteract(car().gameObject());
    Hud().NegotiatedValue = 1500;
    Car& other = *CarByIndex(1);
    // The second car is opened without closing the panel of the first, so the discount has to be
    // cleared by the change of car itself. The label then shows the plain price, with no discount
    // after it.
    WalkUpAndInteract(other.gameObject());
    EXPECT_EQ(Hud().CurrentCar.get(), &other);
    EXPECT_EQ(Hud().NegotiatedValue, 0);
    EXPECT_EQ(Text("CashValue"), std::to_string(other.priceInCash));
}

// --- Negotiation -------------------------------------------------------------------------

class NegotiationTest : public GamePlayFixture {
protected:
    // The odd price of 9999 shows where the limits fall when half and four fifths of the price are
    // not whole numbers.
    NegotiationTest() { prices = {{0, 10000}, {1, 9999}}; }

    // Opens the panel directly, without walking up to the car, because only the negotiation
    // matters here.
    void OpenNegotiation(int carIndex) {
        Hud().ShowCarDetailPanel(CarByIndex(carIndex));
        ASSERT_TRUE(Press("NegotiateButton"));
        ASSERT_TRUE(Shown("NegotiationPanel"));
    }
    void Offer(const std::string& typed) {
        Type(typed);
        ASSERT_TRUE(Press("OfferPriceButton"));
    }
};

// A discount of 0 also means that there is no deal, so the accept button must then stay hidden.
struct BandCase {
    int carIndex;
    int price;
    std::string offer;
    std::string myLine;  // the player's line before the offer
    std::string answer;  // empty: no answer (too high)
    int discount;
};

TEST_F(NegotiationTest, OffersFallIntoTheirBands) {
    const std::string trash = "Hey Your Car Looks Like Trash. \n My Offered Price is : ";
    const std::string low = "Hey I Would Like To Buy This Car. \n My Offered Price is : ";
    const std::string deal = "Hey I Like This Car. \n My Final Offered Price is : ";
    // Up to half the price is an insult, below four fifths is too low, and from there up to just
    // under the price is a deal. For 10000 the limits are 5000 and 8000. For 9999, half is 4999.5,
    // so 4999 insults and 5000 is merely low; four fifths is 7999.2, so 8000 is a deal with a
    // discount of 1999. Spaces around the number and a leading plus are accepted.
    const std::vector<BandCase> cases = {
        {0, 10000, "5000", trash, kInsulting, 0}, {0, 10000, "5001", low, kTooLow, 0},
        {0, 10000, "7999", low, kTooLow, 0},      {0, 10000, "8000", deal, kDeal, 2000},
        {0, 10000, "9999", deal, kDeal, 1},       {0, 10000, "-40", trash, kInsulting, 0},
        {1, 9999, "4999", trash, kInsulting, 0},  {1, 9999, "5000", low, kTooLow, 0},
        {1, 9999, "8000", deal, kDeal, 1999},     {0, 10000, " 8500 ", deal, kDeal, 1500},
        {0, 10000, "+8500", deal, kDeal, 1500},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE("price " + std::to_string(c.price) + ", offer '" + c.offer + "'");
        OpenNegotiation(c.carIndex);
        EXPECT_EQ(Text("CurrentPriceOFCar"), "Display Price : " + std::to_string(c.price));
        Offer(c.offer);
        // Parsing and printing again gives the form the player's line should show: " 8500 " and
        // "+8500" both become "8500", and "-40" stays as it is.
        const std::string number = std::to_string(std::stoi(c.offer));
        EXPECT_EQ(Text("MyOfferedPrice"), c.myLine + number);
        // The discount and the accept button are settled with the offer itself; only the owner's
        // reply waits, and it must appear at 1.0 s and not yet at 0.95 s.
        EXPECT_EQ(Hud().NegotiatedValue, c.discount);
        EXPECT_EQ(Shown("AcceptButton"), c.discount > 0);
        EXPECT_EQ(Text("CustomerRespone"), "");
        RunFor(0.95);
        EXPECT_EQ(Text("CustomerRespone"), "");
        RunFor(0.05);
        EXPECT_EQ(Text("CustomerRespone"), c.answer);
        // Leaving drops the discount, so the next case does not start with the deal of this one.
        ASSERT_TRUE(Press("LeaveNegotiationPanel"));
    }
}

// An offer equal to the price is already too high. It only raises the warning: the line, discount
// and accept button of the 8500 deal stay, so the player can still accept it.
TEST_F(NegotiationTest, OfferAtOrAbovePriceWarnsAndKeepsAnEarlierDeal) {
    OpenNegotiation(0);
    Offer("8500");
    const std::string dealLine = Text("MyOfferedPrice");
    Offer("10000");
    EXPECT_TRUE(Shown("NegotiationPriceExeededWarning"));
    EXPECT_EQ(Text("NegotiationPriceExeededWarning"), kTooHigh);
    EXPECT_EQ(Text("MyOfferedPrice"), dealLine);
    EXPECT_EQ(Hud().NegotiatedValue, 1500);
    EXPECT_TRUE(Shown("AcceptButton"));
    RunFor(1.9);
    EXPECT_TRUE(Shown("NegotiationPriceExeededWarning"));
    RunFor(0.1);
    EXPECT_FALSE(Shown("NegotiationPriceExeededWarning"));
}

TEST_F(NegotiationTest, TextThatIsNoNumberShowsTheWarningForTwoSeconds) {
    // The entries cover a separator, a letter inside, no text, blanks only, a space between
    // digits, two signs and a decimal point. Blanks around a number are different: the band test
    // accepts those.
    for (const std::string typed : {"8,500", "85a0", "", "   ", "8 500", "+-8500", "8500.0"}) {
        SCOPED_TRACE("offer '" + typed + "'");
        OpenNegotiation(0);
        // Cleared in each round, so the log line found below belongs to this entry and not to an
        // earlier one.
        eng::Log::ClearLines();
        Offer(typed);
        EXPECT_TRUE(Shown("NegotiationPriceExeededWarning"));
        EXPECT_EQ(Text("NegotiationPriceExeededWarning"), kInvalidOffer);
        EXPECT_TRUE(eng::Log::Contains("not in a correct format"));
        EXPECT_EQ(Text("MyOfferedPrice"), "");
        EXPECT_EQ(Hud().NegotiatedValue, 0);
        RunFor(1.9);
        EXPECT_TRUE(Shown("NegotiationPriceExeededWarning"));
        RunFor(0.1);
        EXPECT_FALSE(Shown("NegotiationPriceExeededWarning"));
        ASSERT_TRUE(Press("LeaveNegotiationPanel"));
    }
}

// These are well-formed numbers that do not fit a 32-bit integer; the last two are one past its
// upper and lower limits. They bring no warning and leave the earlier deal as it was.
TEST_F(NegotiationTest, NumberOutsideTheIntegerRangeChangesNothing) {
    OpenNegotiation(0);
    Offer("8500");
    // The owner's reply to 8500 has to be on screen first, so that the loop can show it is not
    // replaced.
    RunFor(1.0);
    for (const std::string typed : {"99999999999", "2147483648", "-2147483649"}) {
        Offer(typed);
        EXPECT_FALSE(Shown("NegotiationPriceExeededWarning")) << typed;
        EXPECT_EQ(Text("CustomerRespone"), kDeal) << typed;
        EXPECT_EQ(Hud().NegotiatedValue, 1500) << typed;
        EXPECT_TRUE(Shown("AcceptButton")) << typed;
    }
}

// The offers are made at 0 s and 0.5 s, so their replies are due at 1.0 s and 1.5 s. The second
// offer neither cancels nor delays the first reply, although the discount already belongs to the
// second.
TEST_F(NegotiationTest, QuickOffersAreEachAnsweredOneSecondAfterTheirOwn) {
    OpenNegotiation(0);
    Offer("5000");
    RunFor(0.5);
    Offer("8000");
    EXPECT_EQ(Hud().NegotiatedValue, 2000);
    RunFor(0.5);
    EXPECT_EQ(Text("CustomerRespone"), kInsulting);
    RunFor(0.45);
    EXPECT_EQ(Text("CustomerRespone"), kInsulting);
    RunFor(0.05);
    EXPECT_EQ(Text("CustomerRespone"), kDeal);
}

TEST_F(NegotiationTest, AcceptingShowsTheDiscountAndTheBuyChargesPriceLessDiscount) {
    OpenNegotiation(0);
    Offer("8500");
    ASSERT_TRUE(Press("AcceptButton"));
    EXPECT_TRUE(Shown("CarDetailPanel"));
    EXPECT_FALSE(Shown("NegotiationPanel"));
    EXPECT_FALSE(Shown("NegotiateButton"));
    EXPECT_EQ(Text("CashValue"), "10000 - 1500");

    // The sum due is 10000 - 1500 = 8500. One less is refused, and the discount survives the
    // refusal, so the same button works once the wallet holds exactly 8500.
    SetCash(8499);
    ASSERT_TRUE(Press("BuyButton"));
    EXPECT_FALSE(CarByIndex(0)->isPurchased);
    SetCash(8500);
    ASSERT_TRUE(Press("BuyButton"));
    EXPECT_TRUE(CarByIndex(0)->isPurchased);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(Hud().NegotiatedValue, 0);
    EXPECT_EQ(Text("CashValue"), "10000");
}

TEST_F(NegotiationTest, LeavingClearsTheDiscountAndKeepsTheNegotiateButton) {
    OpenNegotiation(0);
    Offer("8500");
    ASSERT_TRUE(Press("LeaveNegotiationPanel"));
    EXPECT_EQ(Hud().NegotiatedValue, 0);
    EXPECT_TRUE(Shown("CarDetailPanel"));
    EXPECT_FALSE(Shown("NegotiationPanel"));
    // Leaving keeps the way back into a negotiation open, whereas accepting a deal hides this
    // button.
    EXPECT_TRUE(Shown("NegotiateButton"));
    EXPECT_EQ(Text("CashValue"), "10000");
}

TEST_F(NegotiationTest, ReopeningClearsTheFields) {
    OpenNegotiation(0);
    Offer("8500");
    // The reply appears one second after the offer, so waiting makes sure there is one to clear
    // when the panel is opened again.
    RunFor(1.0);
    ASSERT_TRUE(Press("LeaveNegotiationPanel"));
    ASSERT_TRUE(Press("NegotiateButton"));
    EXPECT_EQ(Text("MyOfferedPrice"), "");
    EXPECT_EQ(Text("CustomerRespone"), "");
    EXPECT_EQ(Obj("OfferPriceInputField")->GetComponent<eng::InputField>()->text, "");
    EXPECT_FALSE(Shown("AcceptButton"));
}

// --- Office sale and bargain -------------------------------------------------------------

class OfficeTest : public GamePlayFixture {
protected:
    // A price of 8000 makes the resale value 8000 + 2500 = 10500, the base of the sale amounts
    // below.
    OfficeTest() { prices = {{0, 8000}}; }
    Car& car() { return *CarByIndex(0); }

    // Buys car 0 with exactly its price, drives it into the office zone.
    void BuyAndDriveToOffice() {
        // Paying with exactly the price leaves the wallet at 0, so whatever it holds after a sale
        // is the payment itself. The car has to be owned before it can be driven.
        BuyWithCash(car(), 8000);
        DriveOwned(car());
        ArriveAtOffice(car().gameObject());
        ASSERT_TRUE(Shown("ConfrirmationPanel"));
    }
};

TEST_F(OfficeTest, WalkingIntoTheOfficeZoneAsksNothing) {
    Character().SetPosition({12.0f, 12.0f});
    Step(2);
    EXPECT_FALSE(Shown("ConfrirmationPanel"));
}

TEST_F(OfficeTest, ChoosingToSellShowsThePanelInSaleShape) {
    BuyAndDriveToOffice();
    ASSERT_TRUE(Press("Yes_I_Want_to_Sell"));
    EXPECT_FALSE(Shown("ConfrirmationPanel"));
    EXPECT_TRUE(Shown("CarDetailPanel"));
    EXPECT_TRUE(Hud().saleProcessInitiated);
    EXPECT_EQ(Text("Status"), "Owned");
    EXPECT_EQ(Text("ResaleValue"), "10500");
    EXPECT_TRUE(Shown("SellButton"));
    EXPECT_TRUE(Shown("BargainButton"));
    EXPECT_FALSE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("DriveButton"));
}

// The advertisement flag is read only when a bargain takes place, so setting it alone would change
// nothing.
struct SaleCase {
    const char* what;
    bool bargain;
    bool rewardAfterAd;
    int paid;
    std::string resaleLine;
};

TEST_F(OfficeTest, SalePaysResalePlusTheBargainedBonus) {
    // The first bargain adds 500 to 10500. The reward raises that bonus to 800 and does not add
    // 800 on top of it, so the last case pays 11300 and not 11800.
    const std::vector<SaleCase> cases = {
        {"no bargain", false, false, 10500, "10500"},
        {"bargain", true, false, 11000, "10500 + 500"},
        {"bargain after the rewarded video", true, true, 11300, "10500 + 800"},
    };
    for (const SaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round has sold car 0, so each case needs an empty store and a newly built
        // car.
        FreshInstall();
        BuyAndDriveToOffice();
        ASSERT_EQ(Cash(), 0);
        ASSERT_TRUE(Press("Yes_I_Want_to_Sell"));
        if (c.bargain) {
            ASSERT_TRUE(Press("BargainButton"));
            EXPECT_TRUE(Shown("BargainPanel"));
            EXPECT_TRUE(Shown("BargainOneMoreTimeButton"));
            EXPECT_EQ(Text("BargainText"),
                      "Okay Car Looks in Good Shape\nFinal Resale Price is : 11000");
            if (c.rewardAfterAd) {
                // The flag is set and the handler called by hand, in place of showing a video. The
                // handler must clear the flag and hide the button, so the reward is given only
                // once.
                Hud().RewardBargain = true;
                Hud().GiveBargainRewardAfterAD();
                EXPECT_FALSE(Shown("BargainOneMoreTimeButton"));
                EXPECT_FALSE(Hud().RewardBargain);
                EXPECT_EQ(Text("BargainText"),
                          "Soryy Can't Give You Anymore Than : 11300\n This is Full and Final");
            }
            ASSERT_TRUE(Press("BargainSuccessful"));
            EXPECT_FALSE(Shown("BargainPanel"));
            EXPECT_FALSE(Shown("BargainButton"));
        }
        EXPECT_EQ(Text("ResaleValue"), c.resaleLine);
        ASSERT_TRUE(Press("SellButton"));
        EXPECT_EQ(Cash(), c.paid);
        EXPECT_EQ(Hud().BargainedValue, 0);
    }
}

// With no advertisement to show, the press grants nothing: the bonus stays at 500, and the button
// remains for another try.
TEST_F(OfficeTest, BargainOnceMoreWithoutAdvertisementsKeepsTheFirstBonus) {
    BuyAndDriveToOffice();
    ASSERT_TRUE(Press("Yes_I_Want_to_Sell"));
    ASSERT_TRUE(Press("BargainButton"));
    ASSERT_TRUE(Press("BargainOneMoreTimeButton"));
    EXPECT_EQ(Hud().BargainedValue, 500);
    EXPECT_FALSE(Hud().RewardBargain);
    EXPECT_TRUE(Shown("BargainOneMoreTimeButton"));
}

TEST_F(OfficeTest, SoldCarGoesAtOneAndAHalfSecondsAndThePanelShowsAtTwo) {
    BuyAndDriveToOffice();
    // The car is destroyed during the test, so its name is copied now, and the reference declared
    // next is used to see the moment it goes.
    const std::string name = car().carName;
    eng::Ref<Car> sold(&car());
    ASSERT_TRUE(Press("Yes_I_Want_to_Sell"));
    ASSERT_TRUE(Press("SellButton"));
    EXPECT_FALSE(Vehicles().IsDriving());
    EXPECT_FALSE(Shown("CarDetailPanel"));
    // Both flags are set after an office sale. The sold flag takes precedence at the next start,
    // which is why the car is missing after the reload at the end of this test.
    EXPECT_TRUE(SaveSystem::GetCarSoldStatus(name));
    EXPECT_TRUE(SaveSystem::GetCarPurchaseStatus(name));
    RunFor(1.45);
    EXPECT_TRUE(sold);
    RunFor(0.05);
    EXPECT_FALSE(sold);
    // The sale still counts as running after the car is gone. It ends only when the sold panel
    // appears, half a second later.
    EXPECT_TRUE(Hud().saleProcessInitiated);
    EXPECT_FALSE(Shown("CarSoldPanel"));
    RunFor(0.45);
    EXPECT_FALSE(Shown("CarSoldPanel"));
    RunFor(0.05);
    EXPECT_TRUE(Shown("CarSoldPanel"));
    EXPECT_FALSE(Hud().saleProcessInitiated);

    Load();
    EXPECT_EQ(CarByIndex(0), nullptr);
}

TEST_F(OfficeTest, ASoldCarDrivenBackBeforeItGoesIsNotPaidForTwice) {
    BuyAndDriveToOffice();
    eng::Ref<Car> sold(&car());
    ASSERT_TRUE(Press("Yes_I_Want_to_Sell"));
    ASSERT_TRUE(Press("SellButton"));
    ASSERT_EQ(Cash(), 10500);

    // Within the 1.5 s before the car is removed the player gets back in and the office asks
    // again.
    WalkUpAndInteract(car().gameObject());
    ASSERT_TRUE(Press("DriveButton"));
    car().gameObject().SetPosition({12.0f, 40.0f});  // out of the zone and back in
    Step(2);
    ArriveAtOffice(car().gameObject());
    ASSERT_TRUE(Shown("ConfrirmationPanel"));
    ASSERT_TRUE(Press("Yes_I_Want_to_Sell"));
    ASSERT_TRUE(Press("SellButton"));
    // The second sale pays nothing, yet it must still take the driver out and close the panel, so
    // the player is not left sitting in a car that is about to be removed.
    EXPECT_EQ(Cash(), 10500);
    EXPECT_FALSE(Vehicles().IsDriving());
    EXPECT_FALSE(Shown("CarDetailPanel"));
    RunFor(2.0);
    EXPECT_FALSE(sold);
    EXPECT_EQ(Cash(), 10500);
}

TEST_F(OfficeTest, KeepingParksTheCarTheFirstTimeAndOnlyClosesTheQuestionLater) {
    BuyAndDriveToOffice();
    // Closed first, so that seeing this panel again later proves that keeping the car brought it
    // back.
    ASSERT_TRUE(Press("ObjectivePanelClose"));
    ASSERT_TRUE(Press("No_I_Want_To_Keep_This_Car"));
    const eng::Placement spot = W().FindObjectOfType<CarManager>()->PurchasedCarsSpawnPoints[0];
    EXPECT_FALSE(Shown("ConfrirmationPanel"));
    EXPECT_FALSE(Vehicles().IsDriving());
    EXPECT_EQ(car().gameObject().placement(), spot);
    // This key is the difference between the two answers: it is unset at the first refusal, which
    // parks the car, and already 1 at the second, which leaves car and driver where they are.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(car().carName + "_IsPurchasedAndParked"), 1);
    RunFor(1.95);
    EXPECT_FALSE(Shown("ObjectivePanel"));
    RunFor(0.05);
    EXPECT_TRUE(Shown("ObjectivePanel"));

    DriveOwned(car());
    ArriveAtOffice(car().gameObject());
    ASSERT_TRUE(Shown("ConfrirmationPanel"));
    const eng::Placement atOffice = car().gameObject().placement();
    ASSERT_TRUE(Press("No_I_Want_To_Keep_This_Car"));
    EXPECT_FALSE(Shown("ConfrirmationPanel"));
    EXPECT_TRUE(Vehicles().IsDriving());
    EXPECT_EQ(car().gameObject().placement(), atOffice);
}

TEST_F(OfficeTest, BossVehicleAtTheOfficeOffersNoSale) {
    Hud().ShowCarDetailPanel(&car());  // the last panel opened is an unowned car
    ASSERT_TRUE(Press("CloseCarDetailPanel"));
    eng::GameObject& boss = *Obj("BossCar");
    WalkUpAndInteract(boss);
    ASSERT_TRUE(Vehicles().IsDriving());
    ArriveAtOffice(boss);
    // The question must depend on the vehicle being driven and not on the car whose panel was
    // opened last.
    EXPECT_FALSE(Shown("ConfrirmationPanel"));
}

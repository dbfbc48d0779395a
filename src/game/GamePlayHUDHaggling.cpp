// The gameplay screen: negotiating a car's price before buying, bargaining at the office.
#include "game/GamePlayHUD.h"

#include <string>

#include "ads/controller/AdController.h"
#include "game/Car.h"
#include "game/HudFields.h"
#include "game/NumberText.h"
#include "platform/core/Log.h"

using hud::Hide;
using hud::SetText;
using hud::Show;
using hud::ShowLabelObject;

namespace {

// Pause before the seller's answer appears, giving the offer time to be read.
constexpr double kAnswerDelaySeconds = 1.0;

}  // namespace

// Opens the panel with the previous round's texts and input cleared. The accept button stays
// hidden until an offer lands in the acceptable range.
void GamePlayHUD::NogotiateButtonFunc() {
    PlayButtonClickSound();
    Hide(AcceptButton);
    SetText(CurrentPriceOFCar,
            "Display Price : " + std::to_string(CurrentCar ? CurrentCar->priceInCash : 0));
    SetText(MyOfferedPrice, "");
    SetText(CustomerRespone, "");
    if (eng::InputField* field = OfferPriceInputField.get())
        field->SetText("");
    Hide(CarDetailPanel);
    Show(NegotiationPanel);
}

// Shows the text and schedules its removal after kWarningSeconds, so callers need not hide it
// themselves.
void GamePlayHUD::ShowNegotiationWarning(const std::string& text) {
    SetText(NegotiationPriceExeededWarning, text);
    ShowLabelObject(NegotiationPriceExeededWarning, true);
    Invoke([this] { HideNegotiationWarning(); }, kWarningSeconds);
}

// Sorts the typed offer into four bands against the asking price: insulting, too low, acceptable,
// or not below the price. Only the acceptable band stores a discount and shows the accept button.
// Without a current car the price counts as 0, so no offer can be accepted.
void GamePlayHUD::OfferPriceButton() {
    const std::string typed = OfferPriceInputField ? OfferPriceInputField->text : "";
    int offer = 0;
    switch (NumberText::ParseInt32(typed, offer)) {
        case NumberText::ParseResult::Ok:
            break;
        case NumberText::ParseResult::Invalid:
            eng::Log::Error("Offer \"" + typed + "\": input string was not in a correct format.");
            ShowNegotiationWarning("Please Enter a Valid Offer Amount..");
            return;
        // A number that does not fit an int ends here, with the earlier offer, discount and texts
        // left as they were.
        case NumberText::ParseResult::OutOfRange:
            return;
    }
    inputFieldValue = offer;
    const int price = CurrentCar ? CurrentCar->priceInCash : 0;
    const int half = price / 2;
    // Four fifths of the price, with the fifth rounded down. For a price of 20000, half is 10000
    // and lowest is 16000: up to 10000 is an insult, 10001 to 15999 is refused, 16000 to 19999 is
    // accepted, and 20000 or more brings the warning.
    const int lowest = price - price / 5;
    const std::string offerText = std::to_string(offer);
    if (offer <= half) {
        SetText(MyOfferedPrice,
                "Hey Your Car Looks Like Trash. \n My Offered Price is : " + offerText);
        // A refused offer also cancels the discount won by an earlier, accepted one.
        NegotiatedValue = 0;
        Hide(AcceptButton);
        StartCoroutine(GenerateCustomerResponseOnOffer(
            "Are You Out OF Your Mind ??? \n How Dare You Offer Me That Low of a Price ?"));
    } else if (offer < lowest) {
        SetText(MyOfferedPrice,
                "Hey I Would Like To Buy This Car. \n My Offered Price is : " + offerText);
        NegotiatedValue = 0;
        Hide(AcceptButton);
        StartCoroutine(GenerateCustomerResponseOnOffer(
            "Nope, I am Not Gonna Sell My Car At this Low Price, No Way Man"));
    } else if (offer < price) {
        SetText(MyOfferedPrice, "Hey I Like This Car. \n My Final Offered Price is : " + offerText);
        // Stores the discount, not the amount to pay: an offer of 17000 on a price of 20000 gives
        // 3000.
        NegotiatedValue = price - offer;
        Show(AcceptButton);
        StartCoroutine(GenerateCustomerResponseOnOffer(
            "Hmmm Your Offer Dosen't Sound Bad, Okay Deal is Done From My Side"));
    } else {
        ShowNegotiationWarning("Your offer Cannot Acceed or Match Price of Car");
    }
}

// The response is taken by value so that the coroutine owns its copy across the wait; a reference
// to the caller's temporary string would be dead by the time it resumes.
eng::Task GamePlayHUD::GenerateCustomerResponseOnOffer(std::string response) {
    SetText(CustomerRespone, "");
    co_await eng::WaitForSeconds(kAnswerDelaySeconds);
    SetText(CustomerRespone, response);
}

void GamePlayHUD::HideNegotiationWarning() {
    ShowLabelObject(NegotiationPriceExeededWarning, false);
}

// Keeps NegotiatedValue for the purchase and hides the negotiate button, so the deal is not
// reopened from the panel. The price itself is unchanged; the label only shows both parts, such as
// "20000 - 3000".
void GamePlayHUD::AcceptNegotiatedValue() {
    PlayButtonClickSound();
    Show(CarDetailPanel);
    Hide(NegotiationPanel);
    Hide(NegotiateButton);
    SetText(CashValue, std::to_string(CurrentCar ? CurrentCar->priceInCash : 0) + " - " +
                           std::to_string(NegotiatedValue));
}

void GamePlayHUD::LeaveNegotiationPanel() {
    PlayButtonClickSound();
    // Leaving without accepting gives up the discount, even one the seller has already agreed to.
    NegotiatedValue = 0;
    Show(CarDetailPanel);
    Hide(NegotiationPanel);
}

void GamePlayHUD::GiveNegotiationRewardAfterAd() {
    // No offer of the game asks for this reward; the reaction exists so that a finished
    // rewarded advertisement always has somewhere to go.
}

// Starts the bargain at the first bonus: a resale value of 12500 is shown as 13000. The bonus is
// kept apart in BargainedValue and resaleValue is not changed.
void GamePlayHUD::BargainButtonFunc() {
    PlayButtonClickSound();
    Show(BargainPanel);
    Show(BargainOneMoreTimeButton);
    const int resale = CurrentCar ? CurrentCar->resaleValue : 0;
    SetText(BargainText, "Okay Car Looks in Good Shape\nFinal Resale Price is : " +
                             std::to_string(resale + kBargainBonus));
    BargainedValue = kBargainBonus;
}

void GamePlayHUD::BargainOneMoreTime() {
    PlayButtonClickSound();
    // The raise comes with a rewarded advertisement (GiveBargainRewardAfterAD once it is
    // earned); without the advertisement controller there is nothing to ask for.
    AdController* ads = AdController::instance;
    if (!ads)
        return;
    // The flags are set before the advertisement is requested, with the other two cleared, so that
    // they name one reward at a time.
    RewardBargain = true;
    RewardCoins = false;
    RewardNegotiate = false;
    if (eng::Label* question = ads->RewardConfirmationText.get())
        question->SetText(
            "Are You Sure You Want To Watch Reward Video AD ? \n To Bargain One More Time");
    ads->ShowAd(AdController::AdType::REWARDED_INTERSTITIAL);
}

// The larger bonus replaces the first one instead of adding to it: a resale value of 12500 now
// gives 13300, not 13800. Hiding the button and clearing the flags ends the request, so no further
// raise is offered in this round.
void GamePlayHUD::GiveBargainRewardAfterAD() {
    Hide(BargainOneMoreTimeButton);
    const int resale = CurrentCar ? CurrentCar->resaleValue : 0;
    SetText(BargainText,
            "Soryy Can't Give You Anymore Than : " + std::to_string(resale + kBargainBonusAfterAd) +
                "\n This is Full and Final");
    RewardBargain = false;
    BargainedValue = kBargainBonusAfterAd;
    RewardCoins = false;
    RewardNegotiate = false;
}

// Closes the bargain and removes its button, leaving the agreed bonus in BargainedValue. The label
// shows the two parts separately, for example "12500 + 500", or "12500 + 800" after the raise.
void GamePlayHUD::BargainSuccessful() {
    PlayButtonClickSound();
    Hide(BargainPanel);
    Hide(BargainButton);
    SetText(ResaleValue, std::to_string(CurrentCar ? CurrentCar->resaleValue : 0) + " + " +
                             std::to_string(BargainedValue));
}

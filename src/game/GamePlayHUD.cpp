#include "game/GamePlayHUD.h"

#include <array>
#include <string>

#include "ads/controller/AdController.h"
#include "game/BusStopHandler.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "game/CarMarkers.h"
#include "game/NumberText.h"
#include "game/SaveSystem.h"
#include "game/packages/CharacterEnterExit.h"
#include "game/packages/HudNavigationSystem.h"
#include "game/packages/ThirdPersonCamera.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/audio/ButtonSoundPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTransaction.h"
#include "platform/scene/TypeRegistry.h"

using eng::GameObject;
using eng::Label;
using eng::Ref;

namespace {

constexpr int kTravelFare = 20;
constexpr double kWarningSeconds = 2.0;
constexpr double kAnswerDelaySeconds = 1.0;
constexpr double kCarRemovalSeconds = 1.5;
constexpr double kAfterSaleSeconds = 2.0;
constexpr double kAfterKeepSeconds = 2.0;
constexpr double kSceneChangeSeconds = 7.0;
constexpr int kBargainBonus = 500;
constexpr int kBargainBonusAfterAd = 800;

const std::string kParkedSuffix = "_IsPurchasedAndParked";
const std::string kFareText = "Fare is 20$ For Single Travel";

// The destination name each travel button passes, in the order of the stop list.
const std::array<std::string, 7> kDestinations = {
    "Office", "Auction", "Junkyard", "Neighbour01", "Neighbour02", "Neighbour03", "Market"};

void Show(const Ref<GameObject>& o) {
    if (GameObject* g = o.get())
        g->SetActive(true);
}
void Hide(const Ref<GameObject>& o) {
    if (GameObject* g = o.get())
        g->SetActive(false);
}
void SetText(const Ref<Label>& label, std::string text) {
    if (Label* l = label.get())
        l->SetText(std::move(text));
}
void SetFill(const Ref<eng::Image>& image, float amount) {
    if (eng::Image* i = image.get())
        i->fillAmount = amount;
}
void ShowLabelObject(const Ref<Label>& label, bool shown) {
    if (Label* l = label.get())
        l->gameObject().SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Car detail panel and purchase

void GamePlayHUD::SelectCar(Car* car) {
    // The discount and the sale bonus were agreed for one car; they never carry over.
    if (CurrentCar.get() != car) {
        NegotiatedValue = 0;
        BargainedValue = 0;
    }
    CurrentCar = car;
}

void GamePlayHUD::FillCarDetails(const Car& car) {
    SetText(CarName, car.carName);
    SetText(BrandName, car.brand);
    SetText(Year, std::to_string(car.year));
    SetText(TopSpeed, NumberText::General(car.topSpeed));
    SetText(CashValue, std::to_string(car.priceInCash));
    SetText(ResaleValue, std::to_string(car.resaleValue));
    SetText(DirtValue, NumberText::General(car.DirtValue) + "%");
    SetText(DamageValue, NumberText::General(car.DamageValue) + "%");
    SetFill(SpeedFiller, car.topSpeed / 450.0f);
    SetFill(DirtFiller, car.DirtValue / 100.0f);
    SetFill(DamageFiller, car.DamageValue / 100.0f);
}

void GamePlayHUD::ShowCarDetailPanel(Car* myCar) {
    if (!myCar)
        return;
    SelectCar(myCar);
    FillCarDetails(*myCar);
    Hide(SellButton);
    if (myCar->isPurchased) {
        Show(DriveButton);
        Hide(BuyButton);
        Hide(NegotiateButton);
        SetText(Status, "Owned");
    } else {
        Hide(DriveButton);
        Show(BuyButton);
        Show(NegotiateButton);
        SetText(Status, "Locked");
    }
    Hide(BargainButton);
    Show(CarDetailPanel);
}

void GamePlayHUD::BuyCarButtonWithCash() {
    if (Car* car = CurrentCar.get())
        car->BuyCar();
}

void GamePlayHUD::DriveButton_GetInVehicle() {
    if (auto* manager = world().FindObjectOfType<VehicleEnterExitManager>())
        manager->GetInVehicleIfVehicleIsPurchased();
    Hide(CarDetailPanel);
}

void GamePlayHUD::CloseCarDetailPanel() {
    PlayButtonClickSound();
    Hide(CarDetailPanel);
    NegotiatedValue = 0;
    BargainedValue = 0;
}

void GamePlayHUD::PlayButtonClickSound() {
    if (auto* sound = world().FindObjectOfType<eng::ButtonSoundPlayer>()) {
        sound->PlayButtonSound();
        return;
    }
    eng::Log::Error("No SoundController in the scene: the button sound is not played.");
}

// ---------------------------------------------------------------------------------------
// Selling at the office

void GamePlayHUD::InitiateSaleProcessAtOffice() {
    // Only a bought car may be sold: the boss's vehicle (which has no Car) arriving at the
    // office must not offer the car whose panel happened to be opened last.
    if (auto* manager = world().FindObjectOfType<VehicleEnterExitManager>()) {
        if (VehicleController* vehicle = manager->CurrentVehicle()) {
            Car* car = vehicle->gameObject().GetComponent<Car>();
            if (!car || !car->isPurchased)
                return;
            SelectCar(car);
        }
    }
    Show(ConfrirmationPanel);
}

void GamePlayHUD::Yes_I_Want_to_Sell() {
    PlayButtonClickSound();
    Hide(ConfrirmationPanel);
    Show(CarDetailPanel);
    saleProcessInitiated = true;
    if (Car* car = CurrentCar.get())
        FillCarDetails(*car);
    SetText(Status, "Owned");
    Hide(BuyButton);
    Hide(DriveButton);
    Show(SellButton);
    Show(BargainButton);
}

void GamePlayHUD::TakeCharacterOut() {
    if (GameObject* character = PlayerCharacter.get()) {
        if (auto* enterExit = character->GetComponent<CharacterEnterExit>())
            enterExit->GetOut();
    }
}

void GamePlayHUD::TrackCharacter() {
    if (auto* navigation = world().FindObjectOfType<HudNavigationSystem>())
        navigation->SetTracked(PlayerCharacter.get(), CharacterCamera.get());
}

void GamePlayHUD::SellMyCurrentCar() {
    PlayButtonClickSound();
    Car* car = CurrentCar.get();
    if (!car)
        return;
    TakeCharacterOut();
    if (SaveSystem::GetCarSoldStatus(car->carName)) {
        // A sold car stays in the town until it is removed; selling it again in that time
        // (driven back into the office) must not pay for it twice.
        BargainedValue = 0;
        Hide(CarDetailPanel);
        return;
    }
    {
        // Paid and marked sold together: a sale half stored would let the car be sold again.
        eng::PrefsTransaction sale;
        SaveSystem::SetPlayerCash(SaveSystem::GetPlayerCash() + car->resaleValue);
        SaveSystem::SetPlayerCash(SaveSystem::GetPlayerCash() + BargainedValue);
        BargainedValue = 0;
        SaveSystem::SetCarSoldStatus(car->carName, true);
    }
    Hide(CarDetailPanel);
    world().Destroy(&car->gameObject(), kCarRemovalSeconds);
    Invoke([this] { onCarDestroyed(); }, kAfterSaleSeconds);
}

void GamePlayHUD::onCarDestroyed() {
    saleProcessInitiated = false;
    CarMarkers::ApplyAffordableOnRule(world());
    TrackCharacter();
    Show(CarSoldPanel);
}

void GamePlayHUD::No_I_Want_To_Keep_This_Car() {
    PlayButtonClickSound();
    Car* car = CurrentCar.get();
    if (!car || eng::PlayerPrefs::GetInt(car->carName + kParkedSuffix, 0) == 1) {
        Hide(ConfrirmationPanel);
        return;
    }
    eng::PlayerPrefs::SetInt(car->carName + kParkedSuffix, 1);
    Hide(ConfrirmationPanel);
    TakeCharacterOut();
    if (auto* manager = world().FindObjectOfType<CarManager>()) {
        const auto& spots = manager->PurchasedCarsSpawnPoints;
        if (car->carIndex >= 0 && car->carIndex < static_cast<int>(spots.size()))
            car->gameObject().SetPlacement(spots[car->carIndex]);
    }
    Invoke([this] { OnCarKept(); }, kAfterKeepSeconds);
}

void GamePlayHUD::OnCarKept() {
    CarMarkers::ApplyKeptRule(world());
    TrackCharacter();
    Show(ObjectivePanel);
}

// ---------------------------------------------------------------------------------------
// Negotiation and bargaining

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

void GamePlayHUD::ShowNegotiationWarning(const std::string& text) {
    SetText(NegotiationPriceExeededWarning, text);
    ShowLabelObject(NegotiationPriceExeededWarning, true);
    Invoke([this] { HideNegotiationWarning(); }, kWarningSeconds);
}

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
        case NumberText::ParseResult::OutOfRange:
            return;
    }
    inputFieldValue = offer;
    const int price = CurrentCar ? CurrentCar->priceInCash : 0;
    const int half = price / 2;
    const int lowest = price - price / 5;
    const std::string offerText = std::to_string(offer);
    if (offer <= half) {
        SetText(MyOfferedPrice,
                "Hey Your Car Looks Like Trash. \n My Offered Price is : " + offerText);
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
        NegotiatedValue = price - offer;
        Show(AcceptButton);
        StartCoroutine(GenerateCustomerResponseOnOffer(
            "Hmmm Your Offer Dosen't Sound Bad, Okay Deal is Done From My Side"));
    } else {
        ShowNegotiationWarning("Your offer Cannot Acceed or Match Price of Car");
    }
}

eng::Task GamePlayHUD::GenerateCustomerResponseOnOffer(std::string response) {
    SetText(CustomerRespone, "");
    co_await eng::WaitForSeconds(kAnswerDelaySeconds);
    SetText(CustomerRespone, response);
}

void GamePlayHUD::HideNegotiationWarning() {
    ShowLabelObject(NegotiationPriceExeededWarning, false);
}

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
    NegotiatedValue = 0;
    Show(CarDetailPanel);
    Hide(NegotiationPanel);
}

void GamePlayHUD::GiveNegotiationRewardAfterAd() {
    // No offer of the game asks for this reward; the reaction exists so that a finished
    // rewarded advertisement always has somewhere to go.
}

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
    // The raise comes with a rewarded advertisement; without the advertisement controller
    // (not part of this build) there is nothing to ask for.
}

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

void GamePlayHUD::BargainSuccessful() {
    PlayButtonClickSound();
    Hide(BargainPanel);
    Hide(BargainButton);
    SetText(ResaleValue, std::to_string(CurrentCar ? CurrentCar->resaleValue : 0) + " + " +
                             std::to_string(BargainedValue));
}

// ---------------------------------------------------------------------------------------
// Bus travel

void GamePlayHUD::InitializeTravelOptions() {
    Show(TravelingOptionsPanel);
    for (const auto& button : TravelDestinationButtons) {
        if (button)
            button->interactable = true;
    }
    if (currentPlayerBusStop >= 0 &&
        currentPlayerBusStop < static_cast<int>(TravelDestinationButtons.size()) &&
        TravelDestinationButtons[currentPlayerBusStop])
        TravelDestinationButtons[currentPlayerBusStop]->interactable = false;
    SetText(LocationDetails, "Your Current Location is AT : " + currentPlayerBusStopName);
}

void GamePlayHUD::CloseTravelingOptionsPanel() {
    PlayButtonClickSound();
    Hide(TravelingOptionsPanel);
}

void GamePlayHUD::TravelToTheGivenPoint(const std::string& destination) {
    // An unknown destination would take the fare and leave the loading panel up for good,
    // so it is refused before anything changes.
    BusStopHandler* stop = nullptr;
    for (size_t i = 0; i < kDestinations.size(); ++i) {
        if (kDestinations[i] == destination && i < busStops.size())
            stop = busStops[i].get();
    }
    if (!stop) {
        eng::Log::Error("No bus stop for the travel destination \"" + destination + "\".");
        return;
    }
    const int cash = SaveSystem::GetPlayerCash();
    if (cash < kTravelFare) {
        SetText(TravelingFareAndWarning, "You Dont Have Enough Cash For The Trip.");
        StartCoroutine(ResetTravelingFareDetail());
        return;
    }
    SaveSystem::SetPlayerCash(cash - kTravelFare);
    Hide(TravelingOptionsPanel);
    Show(TravelingLoadingPanel);
    SetText(TravelingLoadingPanelInfo, "Traveling To " + destination);
    currentPlayerBusSttopCameraXvalue = stop->CharacterCameraXvalue;
    currentPlayerBusSttopCameraYvalue = stop->CharacterCameraYvalue;
    StartCoroutine(ChangePlayerLocationToTheDestination(stop->DropLocation));
}

eng::Task GamePlayHUD::ChangePlayerLocationToTheDestination(eng::Placement dropLocation) {
    co_await eng::WaitForSeconds(3);
    if (GameObject* character = PlayerCharacter.get())
        character->SetPlacement(dropLocation);
    co_await eng::WaitForSeconds(1);
    if (ThirdPersonCamera* rig = CharacterCameraRig.get())
        rig->SetLookAngles(currentPlayerBusSttopCameraXvalue, currentPlayerBusSttopCameraYvalue);
    co_await eng::WaitForSeconds(3);
    Hide(TravelingLoadingPanel);
}

eng::Task GamePlayHUD::ResetTravelingFareDetail() {
    co_await eng::WaitForSeconds(kWarningSeconds);
    SetText(TravelingFareAndWarning, kFareText);
}

// ---------------------------------------------------------------------------------------
// Screen shell

void GamePlayHUD::Start() {
    if (AdController* ads = AdController::instance)
        ads->CheckMyInternet();
    Show(ObjectivePanel);
}

void GamePlayHUD::PauseButton() {
    PlayButtonClickSound();
    Show(PausePanel);
    world().SetTimeScale(0.0f);
}

void GamePlayHUD::ResumeButton() {
    PlayButtonClickSound();
    world().SetTimeScale(1.0f);
    Hide(PausePanel);
}

void GamePlayHUD::LeaveAfterDelay(void (GamePlayHUD::*then)()) {
    PlayButtonClickSound();
    world().SetTimeScale(1.0f);
    Hide(PausePanel);
    Show(LoadingPanel);
    Invoke([this, then] { (this->*then)(); }, kSceneChangeSeconds);
}

void GamePlayHUD::HomeButton() {
    LeaveAfterDelay(&GamePlayHUD::ChangeScene);
}

void GamePlayHUD::RestartGame() {
    LeaveAfterDelay(&GamePlayHUD::ReloadScene);
}

void GamePlayHUD::ChangeScene() {
    world().LoadScene("MainMenu");
}

void GamePlayHUD::ReloadScene() {
    world().LoadScene(world().activeScene());
}

void GamePlayHUD::RewardStoreButton() {
    PlayButtonClickSound();
    Show(RewardAdsStore);
}

void GamePlayHUD::CloseRewardAdsStore() {
    PlayButtonClickSound();
    Hide(RewardAdsStore);
    CarMarkers::ApplyAffordableOnRule(world());
}

// ---------------------------------------------------------------------------------------

void GamePlayHUD::Reflect(eng::TypeBuilder<GamePlayHUD>& t) {
    using H = GamePlayHUD;
    // Detail panel and purchase.
    t.Field("CarEnterButton", &H::CarEnterButton)
        .Field("CarDetailPanel", &H::CarDetailPanel)
        .Field("CarName", &H::CarName)
        .Field("BrandName", &H::BrandName)
        .Field("Year", &H::Year)
        .Field("TopSpeed", &H::TopSpeed)
        .Field("CashValue", &H::CashValue)
        .Field("ResaleValue", &H::ResaleValue)
        .Field("Status", &H::Status)
        .Field("DirtValue", &H::DirtValue)
        .Field("DamageValue", &H::DamageValue)
        .Field("SpeedFiller", &H::SpeedFiller)
        .Field("DirtFiller", &H::DirtFiller)
        .Field("DamageFiller", &H::DamageFiller)
        .Field("DriveButton", &H::DriveButton)
        .Field("BuyButton", &H::BuyButton)
        .Field("SellButton", &H::SellButton)
        .Field("NegotiateButton", &H::NegotiateButton)
        .Field("BargainButton", &H::BargainButton)
        .Field("NotEnoughCoinsWarning", &H::NotEnoughCoinsWarning)
        .Field("CarPurchasedPanel", &H::CarPurchasedPanel)
        .Field("NegotiatedValue", &H::NegotiatedValue)
        .Field("BargainedValue", &H::BargainedValue)
        .Field("PlayerCharacter", &H::PlayerCharacter)
        .Field("VehicleCamera", &H::VehicleCamera)
        .Field("CharacterCamera", &H::CharacterCamera)
        .Method("BuyCarButtonWithCash", &H::BuyCarButtonWithCash)
        .Method("DriveButton_GetInVehicle", &H::DriveButton_GetInVehicle)
        .Method("CloseCarDetailPanel", &H::CloseCarDetailPanel)
        .Method("PlayButtonClickSound", &H::PlayButtonClickSound);
    // Office sale.
    t.Field("ConfrirmationPanel", &H::ConfrirmationPanel)
        .Field("CarSoldPanel", &H::CarSoldPanel)
        .Field("ObjectivePanel", &H::ObjectivePanel)
        .Method("InitiateSaleProcessAtOffice", &H::InitiateSaleProcessAtOffice)
        .Method("Yes_I_Want_to_Sell", &H::Yes_I_Want_to_Sell)
        .Method("No_I_Want_To_Keep_This_Car", &H::No_I_Want_To_Keep_This_Car)
        .Method("SellMyCurrentCar", &H::SellMyCurrentCar)
        .Method("onCarDestroyed", &H::onCarDestroyed)
        .Method("OnCarKept", &H::OnCarKept);
    // Negotiation and bargain.
    t.Field("NegotiationPanel", &H::NegotiationPanel)
        .Field("OfferPriceInputField", &H::OfferPriceInputField)
        .Field("CurrentPriceOFCar", &H::CurrentPriceOFCar)
        .Field("MyOfferedPrice", &H::MyOfferedPrice)
        .Field("CustomerRespone", &H::CustomerRespone)
        .Field("NegotiationPriceExeededWarning", &H::NegotiationPriceExeededWarning)
        .Field("AcceptButton", &H::AcceptButton)
        .Field("BargainPanel", &H::BargainPanel)
        .Field("BargainText", &H::BargainText)
        .Field("BargainOneMoreTimeButton", &H::BargainOneMoreTimeButton)
        .Method("NogotiateButtonFunc", &H::NogotiateButtonFunc)
        .Method("OfferPriceButton", &H::OfferPriceButton)
        .Method("HideNegotiationWarning", &H::HideNegotiationWarning)
        .Method("AcceptNegotiatedValue", &H::AcceptNegotiatedValue)
        .Method("LeaveNegotiationPanel", &H::LeaveNegotiationPanel)
        .Method("GiveNegotiationRewardAfterAd", &H::GiveNegotiationRewardAfterAd)
        .Method("BargainButtonFunc", &H::BargainButtonFunc)
        .Method("BargainOneMoreTime", &H::BargainOneMoreTime)
        .Method("GiveBargainRewardAfterAD", &H::GiveBargainRewardAfterAD)
        .Method("BargainSuccessful", &H::BargainSuccessful);
    // Bus travel.
    t.Field("TravelingOptionsPanel", &H::TravelingOptionsPanel)
        .Field("TravelingLoadingPanel", &H::TravelingLoadingPanel)
        .Field("TravelDestinationButtons", &H::TravelDestinationButtons)
        .Field("busStops", &H::busStops)
        .Field("LocationDetails", &H::LocationDetails)
        .Field("TravelingLoadingPanelInfo", &H::TravelingLoadingPanelInfo)
        .Field("TravelingFareAndWarning", &H::TravelingFareAndWarning)
        .Field("currentPlayerBusStop", &H::currentPlayerBusStop)
        .Field("currentPlayerBusStopName", &H::currentPlayerBusStopName)
        .Field("CharacterCameraRig", &H::CharacterCameraRig)
        .Method("InitializeTravelOptions", &H::InitializeTravelOptions)
        .Method("CloseTravelingOptionsPanel", &H::CloseTravelingOptionsPanel)
        .Method("TravelToTheGivenPoint", &H::TravelToTheGivenPoint);
    // Screen shell.
    t.Field("PausePanel", &H::PausePanel)
        .Field("LoadingPanel", &H::LoadingPanel)
        .Field("RewardAdsStore", &H::RewardAdsStore)
        .Field("RewardCoins", &H::RewardCoins)
        .Field("RewardNegotiate", &H::RewardNegotiate)
        .Field("RewardBargain", &H::RewardBargain)
        .Method("PauseButton", &H::PauseButton)
        .Method("ResumeButton", &H::ResumeButton)
        .Method("HomeButton", &H::HomeButton)
        .Method("RestartGame", &H::RestartGame)
        .Method("ChangeScene", &H::ChangeScene)
        .Method("ReloadScene", &H::ReloadScene)
        .Method("RewardStoreButton", &H::RewardStoreButton)
        .Method("CloseRewardAdsStore", &H::CloseRewardAdsStore);
}

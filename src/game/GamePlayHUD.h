#pragma once

#include <string>
#include <vector>

#include "ads/reward/RewardReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Camera.h"
#include "platform/time/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

class Car;
class BusStopHandler;
struct RemoteSwitchKey;
class ThirdPersonCamera;

// The gameplay screen: the car detail panel and purchase, the office sale, negotiation and
// bargaining, bus travel, pause/home/restart and the reward flags. One per gameplay scene.
// Scene objects and labels are set in the scene document and named after their fields.
//
// Its handlers are grouped in files by concern: GamePlayHUDPurchase, GamePlayHUDOfficeSale,
// GamePlayHUDHaggling, GamePlayHUDTravel, GamePlayHUDRewardStore, GamePlayHUDRewards (the
// rewarded advertisements' outcome), GamePlayHUD (the shell) and GamePlayHUDReflect (the
// names documents use).
class GamePlayHUD : public eng::Component, public RewardReceiver {
public:
    static constexpr double kWarningSeconds = 2.0;    // how long a warning stays up
    static constexpr int kBargainBonus = 500;         // the bargain's raise of the sale price
    static constexpr int kBargainBonusAfterAd = 800;  // after the rewarded advertisement

    // --- Car detail panel and purchase ---
    eng::Ref<eng::GameObject> CarEnterButton;
    eng::Ref<eng::GameObject> CarDetailPanel;
    eng::Ref<eng::Label> CarName, BrandName, Year, TopSpeed, CashValue, ResaleValue, Status,
        DirtValue, DamageValue;
    eng::Ref<eng::Image> SpeedFiller, DirtFiller, DamageFiller;
    eng::Ref<eng::GameObject> DriveButton, BuyButton, SellButton, NegotiateButton, BargainButton;
    eng::Ref<eng::GameObject> NotEnoughCoinsWarning;
    eng::Ref<eng::GameObject> CarPurchasedPanel;
    eng::Ref<Car> CurrentCar;
    int NegotiatedValue = 0;
    int BargainedValue = 0;
    eng::Ref<eng::GameObject> PlayerCharacter;
    eng::Ref<eng::Camera> VehicleCamera;
    eng::Ref<eng::Camera> CharacterCamera;

    void ShowCarDetailPanel(Car* myCar);
    // Forwards to the chosen car: the purchase itself (the cash check, the payment less the
    // negotiated discount in one store transaction, the event) is Car::BuyCar (Car.cpp).
    void BuyCarButtonWithCash();
    void DriveButton_GetInVehicle();
    void CloseCarDetailPanel();
    void PlayButtonClickSound();

    // --- Selling at the office ---
    eng::Ref<eng::GameObject> ConfrirmationPanel;
    eng::Ref<eng::GameObject> CarSoldPanel;
    eng::Ref<eng::GameObject> ObjectivePanel;
    bool saleProcessInitiated = false;

    void InitiateSaleProcessAtOffice();
    // The player got out of the car: the office's question, and the sale it opened, close
    // (a car is sold only while driven into the office).
    void OnPlayerLeftCar();
    void Yes_I_Want_to_Sell();
    void No_I_Want_To_Keep_This_Car();
    void SellMyCurrentCar();
    void onCarDestroyed();
    void OnCarKept();

    // --- Negotiation and bargaining ---
    eng::Ref<eng::GameObject> NegotiationPanel;
    eng::Ref<eng::InputField> OfferPriceInputField;
    eng::Ref<eng::Label> CurrentPriceOFCar, MyOfferedPrice, CustomerRespone;
    eng::Ref<eng::Label> NegotiationPriceExeededWarning;
    eng::Ref<eng::GameObject> AcceptButton;
    eng::Ref<eng::GameObject> BargainPanel;
    eng::Ref<eng::Label> BargainText;
    eng::Ref<eng::GameObject> BargainOneMoreTimeButton;
    bool RewardCoins = false;
    bool RewardNegotiate = false;
    bool RewardBargain = false;

    void NogotiateButtonFunc();
    void OfferPriceButton();
    eng::Task GenerateCustomerResponseOnOffer(std::string response);
    void HideNegotiationWarning();
    void AcceptNegotiatedValue();
    void LeaveNegotiationPanel();
    void GiveNegotiationRewardAfterAd();
    void BargainButtonFunc();
    void BargainOneMoreTime();
    void GiveBargainRewardAfterAD();
    void BargainSuccessful();

    // --- Bus travel ---
    eng::Ref<eng::GameObject> TravelingOptionsPanel;
    eng::Ref<eng::GameObject> TravelingLoadingPanel;
    std::vector<eng::Ref<eng::Button>> TravelDestinationButtons;
    std::vector<eng::Ref<BusStopHandler>> busStops;
    eng::Ref<eng::Label> LocationDetails, TravelingLoadingPanelInfo, TravelingFareAndWarning;
    int currentPlayerBusStop = 0;
    std::string currentPlayerBusStopName;
    eng::Ref<ThirdPersonCamera> CharacterCameraRig;

    void InitializeTravelOptions();
    void CloseTravelingOptionsPanel();
    void TravelToTheGivenPoint(const std::string& destination);
    eng::Task ChangePlayerLocationToTheDestination(eng::Placement dropLocation);
    eng::Task ResetTravelingFareDetail();

    // --- Screen shell ---
    eng::Ref<eng::GameObject> PausePanel;
    eng::Ref<eng::GameObject> LoadingPanel;
    eng::Ref<eng::GameObject> RewardAdsStore;

    void Start() override;
    void PauseButton();
    void ResumeButton();
    void HomeButton();
    void RestartGame();
    void ChangeScene();
    void ReloadScene();
    void RewardStoreButton();
    void CloseRewardAdsStore();

    // --- Rewarded advertisements' outcome (GamePlayHUDRewards) ---
    // The screen receives the outcome while it is enabled.
    void OnEnable() override;
    void OnDisable() override;
    Pending PendingReward() const override;
    void GiveCoinsReward() override;
    void GiveNegotiationReward() override;
    void GiveBargainReward() override;
    void EndCoinsRequest() override;
    void ClearPendingReward() override;

    static void Reflect(eng::TypeBuilder<GamePlayHUD>& t);

private:
    // Makes `car` the current one; a discount or bonus agreed for another car is dropped.
    void SelectCar(Car* car);
    void FillCarDetails(const Car& car);
    void TakeCharacterOut();
    void TrackCharacter();  // navigation markers measured from the walking character again
    void ShowNegotiationWarning(const std::string& text);
    // Home and restart: cover the screen, then leave after the loading delay.
    void LeaveAfterDelay(void (GamePlayHUD::*then)(), const RemoteSwitchKey& adSwitch,
                         const char* event);

    float currentPlayerBusSttopCameraXvalue = 0.0f;
    float currentPlayerBusSttopCameraYvalue = 0.0f;
    int inputFieldValue = 0;
    bool soundMissingReported_ = false;
};

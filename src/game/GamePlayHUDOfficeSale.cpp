// The gameplay screen: selling a car at the office, or keeping it.
#include "game/GamePlayHUD.h"

#include "ads/config/RemoteSwitch.h"
#include "ads/controller/AdController.h"
#include "game/AdMoments.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "game/CarMarkers.h"
#include "game/HudFields.h"
#include "game/SaveSystem.h"
#include "game/packages/CharacterEnterExit.h"
#include "game/packages/HudNavigationSystem.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTransaction.h"

using hud::Hide;
using hud::SetText;
using hud::Show;

namespace {

constexpr double kCarRemovalSeconds = 1.5;
constexpr double kAfterSaleSeconds = 2.0;
constexpr double kAfterKeepSeconds = 2.0;

}  // namespace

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

void GamePlayHUD::OnPlayerLeftCar() {
    Hide(ConfrirmationPanel);
    if (!saleProcessInitiated)
        return;
    saleProcessInitiated = false;
    BargainedValue = 0;
    Hide(CarDetailPanel);
    Hide(BargainPanel);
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
    if (eng::GameObject* character = PlayerCharacter.get()) {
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
    if (AdController* ads = AdController::instance) {
        AdMoments::InterstitialIfOn(world(), RemoteSwitches::CarSoldAd);
        ads->CustomFirebaseEvent("GamePlay_UserSold_Car" + std::to_string(car->carIndex));
    }
}

void GamePlayHUD::onCarDestroyed() {
    saleProcessInitiated = false;
    if (!SaveSystem::WelcomeTipDone())
        SaveSystem::SetWelcomeTipDone();  // a first car sold: no longer a new player
    CarMarkers::ApplyAffordableOnRule(world());
    TrackCharacter();
    Show(CarSoldPanel);
}

void GamePlayHUD::No_I_Want_To_Keep_This_Car() {
    PlayButtonClickSound();
    Car* car = CurrentCar.get();
    if (!car || eng::PlayerPrefs::GetInt(car->carName + CarManager::ParkedSuffix, 0) == 1) {
        Hide(ConfrirmationPanel);
        return;
    }
    eng::PlayerPrefs::SetInt(car->carName + CarManager::ParkedSuffix, 1);
    Hide(ConfrirmationPanel);
    TakeCharacterOut();
    if (auto* manager = world().FindObjectOfType<CarManager>()) {
        const auto& spots = manager->PurchasedCarsSpawnPoints;
        if (car->carIndex >= 0 && car->carIndex < static_cast<int>(spots.size()))
            car->gameObject().SetPlacement(spots[car->carIndex]);
    }
    Invoke([this] { OnCarKept(); }, kAfterKeepSeconds);
    if (AdController* ads = AdController::instance) {
        ads->CustomFirebaseEvent("GamePlay_UserKept_Car" + std::to_string(car->carIndex));
        AdMoments::InterstitialIfOn(world(), RemoteSwitches::KeepCarAd);
    }
}

void GamePlayHUD::OnCarKept() {
    CarMarkers::ApplyKeptRule(world());
    TrackCharacter();
    Show(ObjectivePanel);
}

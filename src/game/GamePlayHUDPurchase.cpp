// The gameplay screen: the car detail panel and the purchase.
#include "game/GamePlayHUD.h"

#include <string>

#include "game/Car.h"
#include "game/HudFields.h"
#include "game/NumberText.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/World.h"

using hud::Hide;
using hud::SetFill;
using hud::SetText;
using hud::Show;

// Chooses the car the screen is about, fills the detail panel from it and hands the buy and drive
// buttons on. ShowCarDetailPanel selects before it fills, so the figures shown belong to
// CurrentCar, which BuyCarButtonWithCash acts on later. The two agreed amounts live as long as
// that choice: selecting a different car or closing the panel zeroes them, while selecting the
// same car again keeps them.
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
    // The bar takes a fraction, with 450 as the full mark: a top speed of 225 gives 0.5.
    SetFill(SpeedFiller, car.topSpeed / 450.0f);
    SetFill(DirtFiller, car.DirtValue / 100.0f);
    SetFill(DamageFiller, car.DamageValue / 100.0f);
}

void GamePlayHUD::ShowCarDetailPanel(Car* myCar) {
    if (!myCar)
        return;
    SelectCar(myCar);
    FillCarDetails(*myCar);
    // Yes_I_Want_to_Sell opens this same panel with the sell and bargain buttons showing, so both
    // are hidden again here.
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
    // The manager works out the vehicle itself; CurrentCar is not passed to it.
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

/*
 * Handles a car's ownership: loading it at start, buying with an optional negotiated discount, and
 * selling for a share of the price. Cash and the ownership flag change inside one preferences
 * transaction, and the matching event is raised after that closes, so handlers see the finished
 * state. Subscribers are static, shared by all cars, and removed by the id they were given. The
 * gameplay screen is optional throughout.
 */
#include "game/Car.h"

#include <cmath>
#include <map>

#include "ads/config/RemoteSwitch.h"
#include "ads/controller/AdController.h"
#include "game/AdMoments.h"
#include "game/CarMarkers.h"
#include "game/GamePlayHUD.h"
#include "game/SaveSystem.h"
#include "game/packages/HudNavigationElement.h"
#include "game/packages/VehicleController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsTransaction.h"
#include "platform/scene/TypeRegistry.h"

namespace {

// A multicast event of handlers taking a car, keyed by subscription id.
struct CarEvent {
    std::map<int, Car::Handler> handlers;
    int nextId = 1;

    // Ids count up from 1 and aren't reused after an unsubscribe. The map orders handlers by id,
    // so they run in the order they subscribed.
    int Add(Car::Handler h) {
        const int id = nextId++;
        handlers.emplace(id, std::move(h));
        return id;
    }
    void Raise(Car& car) const {
        // Copy: a handler may unsubscribe itself.
        const auto snapshot = handlers;
        // Since the loop walks the copy, a handler removed during a raise is still called in that
        // raise, and one added waits for the next.
        for (const auto& [id, h] : snapshot) {
            if (h)
                h(car);
        }
    }
};

CarEvent& PurchasedEvent() {
    // Built on first use, so subscribing works however early it happens.
    static CarEvent e;
    return e;
}

CarEvent& SoldEvent() {
    static CarEvent e;
    return e;
}

constexpr int kResaleMargin = 2500;

}  // namespace

int Car::SubscribeOnCarPurchased(Handler h) {
    return PurchasedEvent().Add(std::move(h));
}

void Car::UnsubscribeOnCarPurchased(int id) {
    PurchasedEvent().handlers.erase(id);
}

int Car::SubscribeOnCarSold(Handler h) {
    return SoldEvent().Add(std::move(h));
}

void Car::UnsubscribeOnCarSold(int id) {
    SoldEvent().handlers.erase(id);
}

void Car::ResetStatics() {
    // Numbering restarts at 1 too, so an id from before the reset could match a newer subscription
    // and shouldn't be used afterwards.
    PurchasedEvent() = CarEvent{};
    SoldEvent() = CarEvent{};
}

void Car::Start() {
    isPurchased = SaveSystem::GetCarPurchaseStatus(carName);
    gamePlayHUD = world().FindObjectOfType<GamePlayHUD>(true);
    // Replaces any value set through the reflected field: a price of 10000 gives 12500.
    resaleValue = priceInCash + kResaleMargin;
    CarMarkers::ApplyStartRule(*this);
    // Needs isPurchased loaded above; the holder shows only while the car isn't owned.
    if (CarOwnerHolder)
        CarOwnerHolder->SetActive(!isPurchased);
    vehicle_ = gameObject().GetComponent<VehicleController>();
    // Applies the top speed right away, which needs vehicle_ to be set first.
    Update();
}

void Car::Update() {
    // Every frame, so a changed catalogue speed applies at once.
    if (VehicleController* vehicle = vehicle_.get())
        vehicle->topSpeed = topSpeed;
}

void Car::BuyCar() {
    if (isPurchased)
        return;
    GamePlayHUD* hud = gamePlayHUD.get();
    const int discount = hud ? hud->NegotiatedValue : 0;
    // The discount counts towards what the player must have: at a price of 10000 with 500
    // negotiated, 9500 is enough. Without a screen the discount is 0.
    if (SaveSystem::GetPlayerCash() < priceInCash - discount) {
        eng::Log::Info("Not enough cash to buy the car.");
        if (hud && hud->NotEnoughCoinsWarning)
            hud->NotEnoughCoinsWarning->SetActive(true);
        Invoke([this] { HideWarning(); }, GamePlayHUD::kWarningSeconds);
        return;
    }
    {
        // The price, the discount and the flag are one purchase: none is stored without the
        // others.
        eng::PrefsTransaction purchase;
        SaveSystem::SetPlayerCash(SaveSystem::GetPlayerCash() - priceInCash);
        SaveSystem::SetPlayerCash(SaveSystem::GetPlayerCash() + discount);
        // A negotiated discount is spent by one purchase; left in place, it would also lower the
        // price of the next car.
        if (hud)
            hud->NegotiatedValue = 0;

        isPurchased = true;
        SaveSystem::SetCarPurchaseStatus(carName, true);
    }
    // Raised outside the block above, once the transaction has ended and isPurchased is true.
    PurchasedEvent().Raise(*this);

    if (hud) {
        hud->ShowCarDetailPanel(this);
        if (hud->CarPurchasedPanel)
            hud->CarPurchasedPanel->SetActive(true);
    }
    if (AdController* ads = AdController::instance) {
        AdMoments::InterstitialIfOn(world(), RemoteSwitches::CarPurchasedAd);
        ads->CustomFirebaseEvent("GamePlay_Purchased_with_Cash_Car" + std::to_string(carIndex));
    }
}

void Car::HideWarning() {
    if (gamePlayHUD && gamePlayHUD->NotEnoughCoinsWarning)
        gamePlayHUD->NotEnoughCoinsWarning->SetActive(false);
}

void Car::SellCar() {
    if (!isPurchased)
        return;
    // Single precision, rounded half to even (the default rounding mode).
    const float share = 0.75f * static_cast<float>(priceInCash);
    // Halves go to the even number: a price of 6 gives 4.5 and pays 4, while 10 gives 7.5 and pays
    // 8. The payment is based on priceInCash, not on resaleValue.
    const int payment = static_cast<int>(std::nearbyint(share));
    {
        eng::PrefsTransaction sale;  // the payment and the cleared flag together
        SaveSystem::SetPlayerCash(SaveSystem::GetPlayerCash() + payment);
        isPurchased = false;
        SaveSystem::SetCarPurchaseStatus(carName, false);
    }
    SoldEvent().Raise(*this);
}

void Car::Reflect(eng::TypeBuilder<Car>& t) {
    t.Field("carIndex", &Car::carIndex)
        .Field("carName", &Car::carName)
        .Field("brand", &Car::brand)
        .Field("year", &Car::year)
        .Field("topSpeed", &Car::topSpeed)
        .Field("priceInCash", &Car::priceInCash)
        .Field("resaleValue", &Car::resaleValue)
        .Field("DirtValue", &Car::DirtValue)
        .Field("DamageValue", &Car::DamageValue)
        .Field("HUDElement", &Car::HUDElement)
        .Field("CarOwnerHolder", &Car::CarOwnerHolder)
        .Method("BuyCar", &Car::BuyCar)
        .Method("HideWarning", &Car::HideWarning)
        .Method("SellCar", &Car::SellCar);
}

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class GamePlayHUD;
class HudNavigationElement;
class VehicleController;

// One car of the town's catalogue: the data its detail panel shows, its prices and whether
// the player owns it. Lives on the root of a car template ("Cars/Car 01" ...).
class Car : public eng::Component {
public:
    // Catalogue data, set per template.
    int carIndex = 0;
    std::string carName;
    std::string brand;
    int year = 0;
    float topSpeed = 0.0f;
    int priceInCash = 0;
    int resaleValue = 0;  // overwritten at start: priceInCash + 2500
    float DirtValue = 30.0f;
    float DamageValue = 20.0f;
    eng::Ref<HudNavigationElement> HUDElement;  // the car's navigation marker
    eng::Ref<eng::GameObject> CarOwnerHolder;   // the seller's figure, may be empty

    bool isPurchased = false;

    // Static events, raised with the car concerned.
    using Handler = std::function<void(Car&)>;
    static int SubscribeOnCarPurchased(Handler h);
    static void UnsubscribeOnCarPurchased(int id);
    static int SubscribeOnCarSold(Handler h);
    static void UnsubscribeOnCarSold(int id);
    static void ResetStatics();

    void Start() override;
    void Update() override;  // the car's vehicle drives at its catalogue top speed
    void BuyCar();
    void HideWarning();
    void SellCar();  // the direct sale at three quarters of the price

    static void Reflect(eng::TypeBuilder<Car>& t);

private:
    eng::Ref<GamePlayHUD> gamePlayHUD;
    eng::Ref<VehicleController> vehicle_;
};

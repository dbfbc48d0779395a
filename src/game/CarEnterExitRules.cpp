/*
 * Connects the vehicle enter/exit manager to the gameplay screen and the navigation system. A
 * press of the button on foot with a vehicle in reach either enters it at once or opens the car's
 * detail panel; in other states it runs the exit path. Entering and getting out both finish by
 * switching the markers and then handing the navigation system the body and camera to follow. The
 * rules keep no fields of their own: the screen is looked up again on each call, and the manager's
 * own references stand in when it is absent.
 */
#include "game/CarEnterExitRules.h"

#include "game/Car.h"
#include "game/CarMarkers.h"
#include "game/GamePlayHUD.h"
#include "game/packages/CharacterEnterExit.h"
#include "game/packages/HudNavigationSystem.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

bool IsBoss(const VehicleController& v) {
    return v.gameObject().CompareTag(CarEnterExitRules::kBossTag);
}

// Does nothing in a world that has no navigation system.
void Track(eng::World& world, eng::GameObject* player, eng::Camera* camera) {
    if (auto* nav = world.FindObjectOfType<HudNavigationSystem>(true))
        nav->SetTracked(player, camera);
}

}  // namespace

const CarEnterExitRules& CarEnterExitRules::Instance() {
    // Built on the first call and kept until the program ends, so a pointer to it can be
    // registered with the manager without any ownership passing.
    static const CarEnterExitRules rules;
    return rules;
}

GamePlayHUD* CarEnterExitRules::Hud(const VehicleEnterExitManager& manager) {
    return manager.world().FindObjectOfType<GamePlayHUD>(true);
}

// The screen's camera wins over the manager's. The manager's is used when there is no screen, and
// also when the screen exists but its reference is empty, so the result is null only if both are.
eng::Camera* CarEnterExitRules::CameraFor(const VehicleEnterExitManager& manager, bool driving) {
    if (const GamePlayHUD* hud = Hud(manager)) {
        eng::Camera* hudCamera = driving ? hud->VehicleCamera.get() : hud->CharacterCamera.get();
        if (hudCamera)
            return hudCamera;
    }
    return driving ? manager.vehicleCamera.get() : manager.characterCamera.get();
}

// Fills only references that are still empty, so anything already set on the manager is kept.
void CarEnterExitRules::Configure(VehicleEnterExitManager& manager) const {
    const GamePlayHUD* hud = Hud(manager);
    if (!hud)
        return;
    if (!manager.character)
        manager.character = hud->PlayerCharacter;
    if (!manager.vehicleCamera)
        manager.vehicleCamera = hud->VehicleCamera;
    if (!manager.characterCamera)
        manager.characterCamera = hud->CharacterCamera;
    if (!manager.enterButton)
        manager.enterButton = hud->CarEnterButton;
}

void CarEnterExitRules::Interact(VehicleEnterExitManager& manager) const {
    GamePlayHUD* hud = Hud(manager);
    if (!manager.IsDriving()) {
        // On foot with nothing in reach, control falls through to the exit path below, which still
        // resets markers and tracking.
        if (VehicleController* target = manager.TargetVehicle()) {
            if (IsBoss(*target)) {
                GetInVehicleIfVehicleIsPurchased(manager);
                return;
            }
            Car* car = target->gameObject().GetComponent<Car>();
            if (car && hud)
                hud->ShowCarDetailPanel(car);
            else
                eng::Log::Warning("VehicleEnterExitManager: the vehicle in reach has no car data");
            return;
        }
    }
    // Read before GetOut, which can change the driving state. Comparing it with the state
    // afterwards separates a completed exit from a refused one, and only a completed exit is
    // reported to the screen.
    const bool wasDriving = manager.IsDriving();
    if (manager.character) {
        if (auto* enterExit = manager.character->GetComponent<CharacterEnterExit>())
            enterExit->GetOut();
    }
    if (wasDriving && !manager.IsDriving() && hud)
        hud->OnPlayerLeftCar();
    // Even a refused exit puts the markers and the tracking in the on-foot state.
    CarMarkers::ApplyOnFootRule(manager.world());
    eng::GameObject* player =
        hud && hud->PlayerCharacter ? hud->PlayerCharacter.get() : manager.character.get();
    Track(manager.world(), player, CameraFor(manager, false));
}

void CarEnterExitRules::GetInVehicleIfVehicleIsPurchased(VehicleEnterExitManager& manager) const {
    // Ownership is not checked: the Drive button is only offered for bought cars.
    VehicleController* target = manager.TargetVehicle();
    if (!target)
        return;
    // The vehicle is entered first; markers and tracking then follow the same target. Boss
    // vehicles skip the seller step but still get the driving markers and tracking.
    manager.EnterVehicle(*target);
    if (!IsBoss(*target)) {
        Car* car = target->gameObject().GetComponent<Car>();
        if (car && car->CarOwnerHolder)
            car->CarOwnerHolder->SetActive(false);
    }
    CarMarkers::ApplyDrivingRule(manager.world());
    Track(manager.world(), &target->gameObject(), CameraFor(manager, true));
}

bool CarEnterExitRules::MayGetOut(const VehicleEnterExitManager& manager) const {
    // An office sale always takes the driver out; otherwise not while going too fast.
    const GamePlayHUD* hud = Hud(manager);
    // The sale flag is tested first, so the speed limit decides alone when no sale is open or
    // there is no screen.
    return (hud && hud->saleProcessInitiated) || manager.WithinExitSpeedLimit();
}

// Returns tracking to the manager's character and the on-foot camera; the markers are not touched
// here.
void CarEnterExitRules::OnVehicleLost(VehicleEnterExitManager& manager) const {
    Track(manager.world(), manager.character.get(), CameraFor(manager, false));
}

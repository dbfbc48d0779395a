/*
 * Moves the character between walking and driving. Interact runs the registered rules or, without
 * them, enters the vehicle in reach or asks the character's CharacterEnterExit to get out, which
 * comes back through MayGetOut to ExitVehicle. EnterVehicle and ExitVehicle change the seat state
 * together with the riders, cameras and control groups. Between them Update records the vehicle's
 * placement, so that the character can still be put down when the vehicle is gone.
 */
#include "game/packages/VehicleEnterExitManager.h"

#include <array>
#include <cmath>

#include "game/packages/CharacterEnterExit.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitRules.h"
#include "game/packages/VehicleInfoLabel.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/TypeRegistry.h"

namespace {

// Shared by all managers and not owned: the rules object must outlive its registration. Null
// selects the plain behaviour.
const VehicleEnterExitRules* g_rules = nullptr;

// The same figure as the default of VehicleController::worldHalfExtent, but a separate constant: a
// change to one does not reach the other.
constexpr float kTownHalfExtent = 158.0f;
// Half a car's length beyond the side distance, for the spots behind and in front.
constexpr float kLengthwiseExtra = 1.5f;
// The room a standing person takes.
constexpr float kStandingRadius = 0.6f;

// Whether a body at its current position would stand in some trigger volume.
bool InsideAnyTrigger(eng::World& world, const eng::GameObject& body) {
    const eng::Collider* own = body.GetComponent<eng::Collider>();
    for (const eng::Collider* c : world.FindObjectsOfType<eng::Collider>()) {
        if (!c->isTrigger || !c->enabled())
            continue;
        // With a collider the whole body counts, so touching a zone's rim is enough; without one
        // only its centre point is tested.
        if (own ? c->Overlaps(*own) : c->Contains(body.position()))
            return true;
    }
    return false;
}

}  // namespace

// Starting the best distance at reachDistance makes one comparison serve as both the reach limit
// and the search for the nearest. With a reach of 4, vehicles at 5, 3 and 2 metres give the one at
// 2; one at exactly 4 still counts, and of two equally near the later one wins.
VehicleController* VehicleEnterExitManager::TargetVehicle() const {
    if (seated_ || !character || !character->activeInHierarchy())
        return nullptr;
    const eng::Vec2 from = character->position();
    VehicleController* best = nullptr;
    float bestDistance = reachDistance;
    // Every frame: the shown vehicles as FindObjectsOfType gives them, without making a list.
    for (eng::Component* c : world().ComponentsOfType<VehicleController>()) {
        const eng::GameObject& o = c->gameObject();
        if (o.destroyed() || !o.activeInHierarchy())
            continue;
        const float d = eng::Distance(from, o.position());
        if (d <= bestDistance) {
            best = static_cast<VehicleController*>(c);
            bestDistance = d;
        }
    }
    return best;
}

// Null also when the seated vehicle no longer exists, so IsDriving can be false while seated_ is
// still true until Update puts the character back.
VehicleController* VehicleEnterExitManager::CurrentVehicle() const {
    return current_.get();
}

bool VehicleEnterExitManager::EnterPromptWouldShow() const {
    return !IsDriving() && TargetVehicle() != nullptr;
}

// ---------------------------------------------------------------------------------------
// Entry points, run by the rules

void VehicleEnterExitManager::SetRules(const VehicleEnterExitRules* rules) {
    g_rules = rules;
}

void VehicleEnterExitManager::Interact() {
    if (g_rules) {
        g_rules->Interact(*this);
        return;
    }
    // TargetVehicle gives nothing while seated, so the same control falls through to getting out.
    if (VehicleController* target = TargetVehicle()) {
        EnterVehicle(*target);
        return;
    }
    if (character) {
        if (auto* enterExit = character->GetComponent<CharacterEnterExit>())
            enterExit->GetOut();
    }
}

void VehicleEnterExitManager::GetInVehicleIfVehicleIsPurchased() {
    if (g_rules) {
        g_rules->GetInVehicleIfVehicleIsPurchased(*this);
        return;
    }
    if (VehicleController* target = TargetVehicle())
        EnterVehicle(*target);
}

bool VehicleEnterExitManager::MayGetOut() const {
    return g_rules ? g_rules->MayGetOut(*this) : WithinExitSpeedLimit();
}

// Reverse counts like forward: with a limit of 10, speeds of 10 and -10 pass and -10.5 does not.
// Without a vehicle the answer is false.
bool VehicleEnterExitManager::WithinExitSpeedLimit() const {
    const VehicleController* vehicle = CurrentVehicle();
    return vehicle && !(std::fabs(vehicle->Speed()) > exitSpeedLimit);
}

// ---------------------------------------------------------------------------------------
// Seating

void VehicleEnterExitManager::EnterVehicle(VehicleController& vehicle) {
    // Changing vehicles needs ExitVehicle first; otherwise the old one would stay under control.
    if (seated_)
        return;
    current_ = &vehicle;
    seated_ = true;
    vehicle.controlled = true;
    // Recorded at once, so an exit spot is known even if the vehicle vanishes before the next
    // Update.
    lastVehiclePlacement_ = vehicle.gameObject().placement();
    SetDriverProbe(vehicle, true);
    // Emptied first, so that nothing left from an earlier drive is carried along or listed twice.
    vehicle.riders.clear();
    if (character) {
        character->SetPosition(lastVehiclePlacement_.position);
        // The hidden character stays a rider, so its position keeps up with the vehicle for
        // whatever measures from it.
        character->SetActive(false);
        vehicle.riders.emplace_back(character.get());
    }
    if (vehicleCamera) {
        vehicleCamera->gameObject().SetPosition(lastVehiclePlacement_.position);
        vehicle.riders.emplace_back(&vehicleCamera->gameObject());
    }
    ShowDrivingState(true);
}

void VehicleEnterExitManager::ExitVehicle() {
    if (!seated_)
        return;
    VehicleController* vehicle = current_.get();
    // Taken before current_ is cleared. A vehicle that is merely hidden still gives its own
    // placement; one that is gone leaves the last recorded one.
    const eng::Placement at = vehicle ? vehicle->gameObject().placement() : lastVehiclePlacement_;
    if (vehicle) {
        // From here the car only coasts: at 10 km/h and the default drag of 45 it stops in about
        // 0.22 seconds. With the riders cleared, the character is not dragged along.
        vehicle->controlled = false;
        vehicle->riders.clear();
        SetDriverProbe(*vehicle, false);
    }
    current_ = nullptr;
    seated_ = false;
    // Done while the character is still hidden, so it does not become active inside the vehicle
    // first.
    StandCharacterBeside(at);
    if (character)
        character->SetActive(true);
    ShowDrivingState(false);
}

// Tries up to 16 spots, nearest ring first, and stops at the first one on free ground outside
// every enabled trigger. Failing that it takes the first free spot found, and with no free ground
// at all the vehicle's own position.
void VehicleEnterExitManager::StandCharacterBeside(const eng::Placement& vehicle) {
    eng::GameObject* body = character.get();
    if (!body)
        return;
    // Left, right, behind, in front; then the same farther out.
    static constexpr std::array<eng::Vec2, 4> kSides{
        {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}}};
    eng::Vec2 first;
    bool haveFirst = false;
    for (float extra : {0.0f, 2.0f, 4.0f, 6.0f}) {
        for (const eng::Vec2& side : kSides) {
            // With the default 2.5 the sides are tried at 2.5, 4.5, 6.5 and 8.5 metres, behind and
            // in front at 4, 6, 8 and 10. The offsets are in the vehicle's own axes and turned by
            // its rotation.
            const float reach =
                exitSideDistance + extra + (side.y != 0.0f ? kLengthwiseExtra : 0.0f);
            const eng::Vec2 spot = vehicle.position + eng::Rotate(side * reach, vehicle.rotation);
            if (std::fabs(spot.x) > kTownHalfExtent || std::fabs(spot.y) > kTownHalfExtent)
                continue;
            if (world().physics().SolidAt(spot, kStandingRadius))
                continue;  // free ground only, never inside a building
            if (!haveFirst) {
                first = spot;
                haveFirst = true;
            }
            // The body must be moved before the test, because the trigger check reads its current
            // position.
            body->SetPosition(spot);
            if (!InsideAnyTrigger(world(), *body))
                return;
        }
    }
    // Every spot is in some zone: take the nearest one anyway.
    body->SetPosition(haveFirst ? first : vehicle.position);
}

// The probe is an optional child, active only while someone drives; a vehicle without one is left
// alone.
void VehicleEnterExitManager::SetDriverProbe(VehicleController& vehicle, bool shown) {
    if (eng::GameObject* probe = vehicle.gameObject().FindChild(kDriverProbeName))
        probe->SetActive(shown);
}

void VehicleEnterExitManager::ShowDrivingState(bool driving) {
    // The view keeps the way it faces (a bus trip may have turned it) when the player gets in.
    if (driving && vehicleCamera && characterCamera)
        vehicleCamera->yaw = characterCamera->yaw;
    if (vehicleCamera)
        vehicleCamera->SetEnabled(driving);
    if (characterCamera)
        characterCamera->SetEnabled(!driving);
    if (onFootControls)
        onFootControls->SetActive(!driving);
    if (drivingControls)
        drivingControls->SetActive(driving);
}

// ---------------------------------------------------------------------------------------
// Per frame

void VehicleEnterExitManager::Start() {
    // Comes first because the rules may fill in the cameras and control groups that are switched
    // next.
    if (g_rules)
        g_rules->Configure(*this);
    ShowDrivingState(seated_);
}

void VehicleEnterExitManager::Update() {
    if (seated_) {
        VehicleController* vehicle = current_.get();
        // ExitVehicle must run before OnVehicleLost, so that the rules find the character already
        // on foot.
        if (!vehicle || !vehicle->gameObject().activeInHierarchy()) {
            // The vehicle was removed or hidden under the driver: put the character back.
            ExitVehicle();
            if (g_rules)
                g_rules->OnVehicleLost(*this);
        } else {
            lastVehiclePlacement_ = vehicle->gameObject().placement();
        }
    }
    RefreshEnterButton();
    // The E key, like the on-screen button; not while the game is paused.
    if (world().timeScale() > 0.0f && world().input().GetKeyDown(eng::Key::E))
        Interact();
}

void VehicleEnterExitManager::RefreshEnterButton() {
    eng::GameObject* button = enterButton.get();
    if (!button)
        return;
    // Without an info label the button stays hidden too. The text is sent again each frame, which
    // keeps renewing its hold time.
    if (EnterPromptWouldShow() && infoLabel) {
        button->SetActive(true);
        infoLabel->ShowText(kEnterPromptText);
    } else {
        button->SetActive(false);
    }
}

// The seat state is not published here; it changes only through entering and leaving.
void VehicleEnterExitManager::Reflect(eng::TypeBuilder<VehicleEnterExitManager>& t) {
    t.Field("reachDistance", &VehicleEnterExitManager::reachDistance)
        .Field("exitSpeedLimit", &VehicleEnterExitManager::exitSpeedLimit)
        .Field("exitSideDistance", &VehicleEnterExitManager::exitSideDistance)
        .Field("character", &VehicleEnterExitManager::character)
        .Field("onFootControls", &VehicleEnterExitManager::onFootControls)
        .Field("drivingControls", &VehicleEnterExitManager::drivingControls)
        .Field("enterButton", &VehicleEnterExitManager::enterButton)
        .Field("infoLabel", &VehicleEnterExitManager::infoLabel)
        .Field("vehicleCamera", &VehicleEnterExitManager::vehicleCamera)
        .Field("characterCamera", &VehicleEnterExitManager::characterCamera)
        .Method("Interact", &VehicleEnterExitManager::Interact)
        .Method("GetInVehicleIfVehicleIsPurchased",
                &VehicleEnterExitManager::GetInVehicleIfVehicleIsPurchased);
}

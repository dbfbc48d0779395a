/*
 * Binds the script words about cars, the player's body and vehicles to functions that act on the
 * live scene or check it. GameCommands::Add registers one lambda per word, and each captures the
 * run context by reference, so the context has to outlive the table. A handler turns its text
 * arguments into values, finds its car, vehicle or object through the context, then acts or
 * compares. An argument that does not parse ends the run as CannotRun, while a check that does not
 * hold ends it as Failed, with what was found as the message.
 */
#include "app/scenario/GameCommands.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario/BodyMover.h"
#include "app/scenario/NameResolver.h"
#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioArgs.h"
#include "app/scenario/ScenarioCommandTable.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioValues.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "game/packages/HudNavigationElement.h"
#include "game/packages/ThirdPersonCamera.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/World.h"

namespace {

using Args = ScenarioCommandTable::Args;

// Both limits are inclusive and must hold together: a car 0.04 m from its spot but turned by 1
// degree no longer counts as standing there.
constexpr float kSpotTolerance = 0.05f;      // metres
constexpr float kSpotAngleTolerance = 0.5f;  // degrees

std::string Describe(eng::Placement p) {
    std::ostringstream s;
    s << "(" << ScenarioValues::FormatFloat(p.position.x) << ", "
      << ScenarioValues::FormatFloat(p.position.y) << ") facing "
      << ScenarioValues::FormatFloat(p.rotation);
    return s.str();
}

bool SamePlace(eng::Placement a, eng::Placement b) {
    // The remainder brings the difference into -180 to 180, so headings on either side of a full
    // turn compare as close: 359.8 against 0.1 differs by 359.7, which becomes -0.3 and is within
    // the tolerance.
    const float turn = std::remainder(a.rotation - b.rotation, 360.0f);
    return Distance(a.position, b.position) <= kSpotTolerance &&
           std::fabs(turn) <= kSpotAngleTolerance;
}

// A car already alive keeps its price (a note says so).
void SetCarPrice(ScenarioContext& run, const Args& a) {
    const int index = ScenarioArgs::CarIndex(a[0]);
    const int price = ScenarioArgs::Int(a[1], "VALUE");
    // The override is stored whether or not the car is alive; the lookup below only decides if the
    // note is written, and the script goes on either way.
    run.OverrideCarPrice(index, price);
    if (run.names().FindCar(index))
        run.err() << "note: car " << index
                  << " exists already; the price holds for the car from its next creation on"
                  << std::endl;
}

void MoveTo(ScenarioContext& run, const std::string& target) {
    BodyMover mover(run.world());
    // The car form is tested first because Object() also accepts car:N and would return the car's
    // game object, which would then be handled as a plain vehicle or trigger instead of through
    // MoveToCar.
    if (std::optional<int> index = NameResolver::CarIndexIn(target)) {
        mover.MoveToCar(run.names().RequireCar(*index));
        return;
    }
    eng::GameObject& object = run.names().Object(target);
    // A vehicle without car data (the Boss vehicle) is walked up to like a car.
    if (const auto* vehicle = object.GetComponent<VehicleController>()) {
        mover.MoveToVehicle(*vehicle);
        return;
    }
    // Whatever is neither a car nor a vehicle is treated as a trigger to step into.
    mover.MoveIntoTrigger(object);
}

void VehicleSpeed(ScenarioContext& run, const std::string& speed) {
    // The number is parsed before the vehicle is looked up, so a malformed V is reported as a line
    // that cannot run even when the character is on foot.
    const double kmh = ScenarioArgs::Number(speed, "V");
    VehicleController* vehicle = run.Manager().CurrentVehicle();
    // The line is sound; the game left the character on foot (a tap that should have seated
    // it did not): that is an expectation of the script that did not hold.
    if (!vehicle)
        throw ScenarioAbort::Failed("on foot");
    vehicle->SetSpeed(static_cast<float>(kmh));
}

// Compares whether there is a current vehicle with the wanted answer. After the early return, a
// null vehicle means "yes" was expected, and a vehicle means "no" was expected, so the message
// names what is being driven.
void ExpectDriving(ScenarioContext& run, const std::string& answer) {
    const bool want = ScenarioArgs::Choice(answer, "yes", "no");
    const VehicleController* vehicle = run.Manager().CurrentVehicle();
    if ((vehicle != nullptr) == want)
        return;
    if (!vehicle)
        throw ScenarioAbort::Failed("on foot");
    std::string found = "driving " + vehicle->gameObject().name();
    // A vehicle without a Car component is reported by its object name alone.
    if (const Car* car = vehicle->gameObject().GetComponent<Car>())
        found += " (car:" + std::to_string(car->carIndex) + ")";
    throw ScenarioAbort::Failed(found);
}

// Classifies where car N stands by comparing its placement with entry N of the two spot lists, and
// fails with the class it found. The place word is checked before the scene is looked at, so a
// misspelt word cannot run rather than counting as a failed expectation.
void ExpectCar(ScenarioContext& run, const std::string& indexText, const std::string& place) {
    const int index = ScenarioArgs::CarIndex(indexText);
    if (place != "for-sale" && place != "parked" && place != "removed" && place != "elsewhere")
        throw ScenarioAbort::CannotRun(
            "PLACE must be for-sale, parked, removed or elsewhere, not " +
            ScenarioValues::Quote(place));
    const CarManager& cars = run.Cars();
    const Car* car = run.names().FindCar(index);
    // A list may be shorter than the number of cars; an index past its end gives no spot, and the
    // car then cannot match that place. CarIndex has already ruled out negative indices, so the
    // cast is only reached with 0 or more.
    auto spot = [index](const std::vector<eng::Placement>& spots) -> std::optional<eng::Placement> {
        if (index < static_cast<int>(spots.size()))
            return spots[static_cast<size_t>(index)];
        return std::nullopt;
    };
    const std::optional<eng::Placement> forSale = spot(cars.carSpawnPoint);
    const std::optional<eng::Placement> parked = spot(cars.PurchasedCarsSpawnPoints);
    // No car object at all, not even a hidden one, is what "removed" means, and for the other
    // three places it is the failure. This return also guards the dereference below.
    if (!car) {
        if (place == "removed")
            return;
        throw ScenarioAbort::Failed("removed");
    }
    const eng::Placement at = car->gameObject().placement();
    const bool onSale = forSale && SamePlace(at, *forSale);
    const bool onParking = parked && SamePlace(at, *parked);
    // A car that exists never satisfies "removed": it falls through to the failures below, which
    // tell where it stands.
    if ((place == "for-sale" && onSale) || (place == "parked" && onParking) ||
        (place == "elsewhere" && !onSale && !onParking))
        return;
    // Should both spots lie within tolerance of the car, the for-sale one is reported.
    if (onSale)
        throw ScenarioAbort::Failed("for-sale");
    if (onParking)
        throw ScenarioAbort::Failed("parked");
    // Only a car on neither spot gets here, so the message adds its position and, where known, the
    // expected spot, to show how far off it is.
    std::string found = "elsewhere, at " + Describe(at);
    if (place == "for-sale" && forSale)
        found += "; its for-sale spot is " + Describe(*forSale);
    if (place == "parked" && parked)
        found += "; its parking spot is " + Describe(*parked);
    throw ScenarioAbort::Failed(found);
}

// Shown or hidden (the walking character is hidden while it drives).
void ExpectNear(const eng::GameObject& o, const Args& a) {
    const eng::Vec2 point{static_cast<float>(ScenarioArgs::Number(a[1], "X")),
                          static_cast<float>(ScenarioArgs::Number(a[2], "Y"))};
    // The distance limit is inclusive, so a radius of 0 accepts only the exact point. The object
    // itself was resolved from a[0] by the caller.
    const double radius = ScenarioArgs::NonNegative(a[3], "RADIUS");
    const float away = Distance(o.position(), point);
    if (away <= radius)
        return;
    throw ScenarioAbort::Failed("at (" + ScenarioValues::FormatFloat(o.position().x) + ", " +
                                ScenarioValues::FormatFloat(o.position().y) + "), " +
                                ScenarioValues::FormatFloat(away) + " m away");
}

// The character camera's horizontal and vertical look angles, within a hundredth of a degree.
void ExpectLook(const eng::World& world, const Args& a) {
    // Passing true includes a hidden camera rig, so the angles can be checked while it is switched
    // off.
    const auto* rig = world.FindObjectOfType<ThirdPersonCamera>(true);
    if (!rig)
        throw ScenarioAbort::CannotRun("the scene has no character camera");
    const double x = ScenarioArgs::Number(a[0], "X"), y = ScenarioArgs::Number(a[1], "Y");
    if (std::fabs(rig->x - x) <= 0.01 && std::fabs(rig->y - y) <= 0.01)
        return;
    throw ScenarioAbort::Failed("look " + ScenarioValues::FormatFloat(rig->x) + " " +
                                ScenarioValues::FormatFloat(rig->y));
}

void ExpectMarker(ScenarioContext& run, const std::string& indexText, const std::string& state) {
    const int index = ScenarioArgs::CarIndex(indexText);
    const bool want = ScenarioArgs::Choice(state, "on", "off");
    const Car& car = run.names().RequireCar(index);
    // A car that exists without a marker makes the line impossible to run; it is not taken as
    // "off".
    const HudNavigationElement* marker = car.HUDElement.get();
    if (!marker)
        throw ScenarioAbort::CannotRun("car " + std::to_string(index) +
                                       " has no navigation marker");
    if (marker->enabled() != want)
        throw ScenarioAbort::Failed(marker->enabled() ? "on" : "off");
}

}  // namespace

// The handlers index a[0], a[1] and so on without checking the size, so each list of argument
// names has to cover what its handler reads.
void GameCommands::Add(ScenarioCommandTable& t, ScenarioContext& run) {
    t.Add("set-car-price", {"N", "VALUE"}, [&run](const Args& a) { SetCarPrice(run, a); });
    t.Add("move-to", {"TARGET"}, [&run](const Args& a) { MoveTo(run, a[0]); });
    t.Add("move-away", {}, [&run](const Args&) { BodyMover(run.world()).MoveAway(); });
    t.Add("vehicle-speed", {"V"}, [&run](const Args& a) { VehicleSpeed(run, a[0]); });
    t.Add("expect-driving", {"ANSWER"}, [&run](const Args& a) { ExpectDriving(run, a[0]); });
    t.Add("expect-car", {"N", "PLACE"}, [&run](const Args& a) { ExpectCar(run, a[0], a[1]); });
    // expect-near NAME X Y RADIUS: the named object stands within RADIUS metres of (X, Y).
    t.Add("expect-near", {"NAME", "X", "Y", "RADIUS"},
          [&run](const Args& a) { ExpectNear(run.names().Object(a[0]), a); });
    // expect-look X Y: the character camera's horizontal and vertical look angles.
    t.Add("expect-look", {"X", "Y"}, [&run](const Args& a) { ExpectLook(run.world(), a); });
    t.Add("expect-marker", {"N", "STATE"},
          [&run](const Args& a) { ExpectMarker(run, a[0], a[1]); });
}

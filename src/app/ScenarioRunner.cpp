/*
 * Plays a scenario script against a live game session, one command per line, and turns the outcome
 * into an exit code. AddCommands binds each command word to a handler; Run first checks the whole
 * script and then executes it, stopping at the first line that throws. Handlers throw
 * ScenarioAbort::CannotRun when the script or scene makes a line impossible, and
 * ScenarioAbort::Failed when the game did not behave as the line demands. The preference store and
 * the price overrides outlive a session, while the session itself is replaced on each later start.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

#include "app/BodyMover.h"
#include "app/ScenarioAbort.h"
#include "app/ScenarioValues.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "game/packages/HudNavigationElement.h"
#include "game/packages/ThirdPersonCamera.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

namespace {

// RunFrames passes this fixed step, so simulated time depends on the number of frames and not on
// how fast the machine runs.
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kFillTolerance = 0.0001f;
constexpr float kTimeScaleTolerance = 0.0001f;
// Floats in the store are single precision and often computed by the game, so they seldom
// equal the float nearest to the decimal a script writes: they match within a ten-thousandth,
// or one part in a million where that is wider (a float holds about seven digits).
constexpr double kPrefFloatTolerance = 0.0001;
// The relative tolerance takes over above 100, where both come to 0.0001; for 5000000 it allows a
// difference of 5.
constexpr double kPrefFloatRelativeTolerance = 1e-6;
constexpr float kSpotTolerance = 0.05f;      // metres
constexpr float kSpotAngleTolerance = 0.5f;  // degrees
constexpr int kMaxStartFrames = 4;

eng::Services HeadlessServices(eng::AudioDevice* audio) {
    eng::Services services;
    // The session's services hold a bare pointer, so the audio device has to outlive every session
    // that is given it.
    services.audio = audio;
    // No browser and no process to end in a headless run: the request is logged instead.
    services.openUrl = [](const std::string& url) { eng::Log::Info("Open URL: " + url); };
    services.quit = [] { eng::Log::Info("Application quit requested"); };
    return services;
}

// Turns an argument into an int or stops the script; what names the argument in the message.
int IntArg(const std::string& text, const char* what) {
    if (std::optional<int> v = ScenarioValues::ParseInt(text))
        return *v;
    throw ScenarioAbort::CannotRun(std::string(what) + " must be a whole number, not " +
                                   ScenarioValues::Quote(text));
}

int CarIndexArg(const std::string& text) {
    const int index = IntArg(text, "the car index");
    // Callers use the result as an index or map key, so an out of range number is stopped here.
    if (index < 0 || index >= CarManager::kCarCount)
        throw ScenarioAbort::CannotRun("no car " + text + " (cars are 0 to " +
                                       std::to_string(CarManager::kCarCount - 1) + ")");
    return index;
}

double NumberArg(const std::string& text, const char* what) {
    if (std::optional<double> v = ScenarioValues::ParseNumber(text))
        return *v;
    throw ScenarioAbort::CannotRun(std::string(what) + " must be a number, not " +
                                   ScenarioValues::Quote(text));
}

bool ChoiceArg(const std::string& text, const char* yes, const char* no) {
    // Only the two exact words are accepted, so "On" or "true" stops the script instead of
    // counting as the negative answer.
    if (text == yes)
        return true;
    if (text == no)
        return false;
    throw ScenarioAbort::CannotRun("expected " + std::string(yes) + " or " + no + ", not " +
                                   ScenarioValues::Quote(text));
}

std::string Describe(eng::Placement p) {
    std::ostringstream s;
    s << "(" << ScenarioValues::FormatFloat(p.position.x) << ", "
      << ScenarioValues::FormatFloat(p.position.y) << ") facing "
      << ScenarioValues::FormatFloat(p.rotation);
    return s.str();
}

bool SamePlace(eng::Placement a, eng::Placement b) {
    // The remainder folds the difference into -180 to 180, so headings either side of a full turn
    // still match: 359.8 against 0.1 differs by 359.7, which becomes -0.3 and is within half a
    // degree.
    const float turn = std::remainder(a.rotation - b.rotation, 360.0f);
    return Distance(a.position, b.position) <= kSpotTolerance &&
           std::fabs(turn) <= kSpotAngleTolerance;
}

// The text a label, input field, button or toggle shows.
std::optional<std::string> TextOf(const eng::GameObject& o) {
    // The first component found in this order decides, even when its text is empty. No value means
    // that the object has none of the four.
    if (auto* label = o.GetComponent<eng::Label>())
        return label->text;
    if (auto* field = o.GetComponent<eng::InputField>())
        return field->text;
    if (auto* button = o.GetComponent<eng::Button>())
        return button->text;
    if (auto* toggle = o.GetComponent<eng::Toggle>())
        return toggle->text;
    return std::nullopt;
}

void ExpectNear(const eng::GameObject& o, const std::vector<std::string>& a) {
    // The object is already resolved, but the argument list is passed whole, so a[0] is still its
    // name and the numbers start at a[1].
    const eng::Vec2 point{static_cast<float>(NumberArg(a[1], "X")),
                          static_cast<float>(NumberArg(a[2], "Y"))};
    const double radius = NumberArg(a[3], "RADIUS");
    // A distance is never negative, so such a radius could not be met and is treated as a mistake
    // in the script.
    if (radius < 0)
        throw ScenarioAbort::CannotRun("RADIUS must not be negative");
    const float away = Distance(o.position(), point);
    if (away <= radius)
        return;
    throw ScenarioAbort::Failed("at (" + ScenarioValues::FormatFloat(o.position().x) + ", " +
                                ScenarioValues::FormatFloat(o.position().y) + "), " +
                                ScenarioValues::FormatFloat(away) + " m away");
}

// The character camera's horizontal and vertical look angles, within a hundredth of a degree.
void ExpectLook(const eng::World& world, const ScenarioCommandTable::Args& a) {
    // Hidden rigs count too, so the angles can be checked while the camera's object is switched
    // off.
    const auto* rig = world.FindObjectOfType<ThirdPersonCamera>(true);
    if (!rig)
        throw ScenarioAbort::CannotRun("the scene has no character camera");
    const double x = NumberArg(a[0], "X"), y = NumberArg(a[1], "Y");
    // The angles are compared as plain numbers without wrapping, so 360 does not match 0.
    if (std::fabs(rig->x - x) <= 0.01 && std::fabs(rig->y - y) <= 0.01)
        return;
    throw ScenarioAbort::Failed("look " + ScenarioValues::FormatFloat(rig->x) + " " +
                                ScenarioValues::FormatFloat(rig->y));
}

// Tap, Type and Toggle call this before acting, since a player could not reach a hidden control.
// It counts as a failed expectation, because the object exists and the game is what hid it.
void RequireShown(const eng::GameObject& o) {
    if (!o.activeInHierarchy())
        throw ScenarioAbort::Failed(NameResolver::DescribeHidden(o));
}

}  // namespace

ScenarioRunner::ScenarioRunner(eng::PreferenceStore& prefs, std::ostream& out, std::ostream& err)
    : prefs_(prefs),
      out_(out),
      err_(err),
      session_(std::make_unique<GameSession>(prefs, HeadlessServices(&audio_))) {
    // The log of a run starts empty (expect-log reads "so far in this run").
    eng::Log::ClearLines();
    // The handlers capture this, so the runner must stay at the same address for as long as its
    // table is used.
    AddCommands();
}

ScenarioRunner::~ScenarioRunner() = default;

// Each entry lists its argument names, and its handler reads the arguments by position, so the
// list and the indices used must be changed together.
void ScenarioRunner::AddCommands() {
    auto& t = table_;
    // Starting and time.
    t.Add("boot", {}, [this](const Args&) { StartWith(""); });
    t.Add("load-scene", {"NAME"}, [this](const Args& a) { StartWith(a[0]); });
    t.Add("relaunch", {}, [this](const Args&) { Relaunch(); });
    t.Add("wait", {"SECONDS"}, [this](const Args& a) {
        const double seconds = NumberArg(a[0], "SECONDS");
        if (seconds < 0)
            throw ScenarioAbort::CannotRun("SECONDS must not be negative");
        // Time is rounded to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s gives 1 and
        // 0.005 s gives none.
        RunFrames(std::llround(seconds * 60.0), kFrameSeconds);
    });
    t.Add("frames", {"N"}, [this](const Args& a) {
        const int n = IntArg(a[0], "N");
        if (n < 0)
            throw ScenarioAbort::CannotRun("N must not be negative");
        RunFrames(n, kFrameSeconds);
    });
    // Store and catalogue.
    t.Add("set-pref", {"KEY", "TYPE", "VALUE"}, [this](const Args& a) { SetPref(a); });
    // The price is kept for later starts as well, so a script may set it before or after the game
    // is started.
    t.Add("set-car-price", {"N", "VALUE"}, [this](const Args& a) { SetCarPrice(a); });
    // Player actions.
    t.Add("tap", {"NAME"}, [this](const Args& a) { Tap(a[0]); });
    t.Add("type", {"NAME", "TEXT"}, [this](const Args& a) { Type(a[0], a[1]); });
    t.Add("toggle", {"NAME", "STATE"}, [this](const Args& a) { Toggle(a[0], a[1]); });
    t.Add("move-to", {"TARGET"}, [this](const Args& a) { MoveTo(a[0]); });
    t.Add("move-away", {}, [this](const Args&) { BodyMover(world()).MoveAway(); });
    t.Add("vehicle-speed", {"V"}, [this](const Args& a) { VehicleSpeed(a[0]); });
    // Expectations.
    t.Add("expect-visible", {"NAME"}, [this](const Args& a) { ExpectShown(a[0], true); });
    t.Add("expect-hidden", {"NAME"}, [this](const Args& a) { ExpectShown(a[0], false); });
    t.Add("expect-text", {"NAME", "TEXT"},
          [this](const Args& a) { ExpectText(a[0], a[1], false); });
    t.Add("expect-text-starts", {"NAME", "TEXT"},
          [this](const Args& a) { ExpectText(a[0], a[1], true); });
    t.Add("expect-interactable", {"NAME"},
          [this](const Args& a) { ExpectInteractable(a[0], true); });
    t.Add("expect-not-interactable", {"NAME"},
          [this](const Args& a) { ExpectInteractable(a[0], false); });
    t.Add("expect-fill", {"NAME", "VALUE"}, [this](const Args& a) { ExpectFill(a[0], a[1]); });
    t.Add("expect-pref", {"KEY", "TYPE", "VALUE"}, [this](const Args& a) { ExpectPref(a); });
    t.Add("expect-no-pref", {"KEY"}, [this](const Args& a) { ExpectNoPref(a[0]); });
    t.Add("expect-scene", {"NAME"}, [this](const Args& a) { ExpectScene(a[0]); });
    t.Add("expect-time-scale", {"V"}, [this](const Args& a) { ExpectTimeScale(a[0]); });
    t.Add("expect-driving", {"ANSWER"}, [this](const Args& a) { ExpectDriving(a[0]); });
    t.Add("expect-car", {"N", "PLACE"}, [this](const Args& a) { ExpectCar(a[0], a[1]); });
    // expect-near NAME X Y RADIUS: the named object stands within RADIUS metres of (X, Y),
    // shown or hidden (the walking character is hidden while it drives).
    t.Add("expect-near", {"NAME", "X", "Y", "RADIUS"},
          [this](const Args& a) { ExpectNear(names().Object(a[0]), a); });
    // expect-look X Y: the character camera's horizontal and vertical look angles.
    t.Add("expect-look", {"X", "Y"}, [this](const Args& a) { ExpectLook(world(), a); });
    t.Add("expect-marker", {"N", "STATE"}, [this](const Args& a) { ExpectMarker(a[0], a[1]); });
    t.Add("expect-log", {"TEXT"}, [this](const Args& a) { ExpectLog(a[0], true); });
    t.Add("expect-no-log", {"TEXT"}, [this](const Args& a) { ExpectLog(a[0], false); });
}

// ---------------------------------------------------------------------------------------
// Running a script

int ScenarioRunner::Run(const ScenarioScript& script, const std::string& file, bool verbose) {
    // Every line is checked before any is run, so a mistake in the last line is reported without
    // starting the game or touching the store. A parse error recorded on the line takes precedence
    // over the table's check.
    for (const ScriptLine& line : script.lines()) {
        std::string why = line.error.empty() ? table_.Check(line.words) : line.error;
        if (!why.empty())
            return Report(line, file, 2, why);
    }
    for (const ScriptLine& line : script.lines()) {
        if (verbose)
            out_ << file << ":" << line.number << ": " << line.text << std::endl;
        try {
            Args args;
            // Word 0 is the command itself. Car references are replaced only now, line by line,
            // because a car's name may have to come from the world as the earlier lines left it.
            for (size_t i = 1; i < line.words.size(); ++i)
                args.push_back(Substitute(line.words[i]));
            // The result of Find is used untested; this relies on the first pass having accepted
            // the same word.
            table_.Find(line.words.front())->run(args);
        } catch (const ScenarioAbort& e) {
            // This handler comes first so that the abort's own exit code is kept, where the
            // general one below reports 2.
            return Report(line, file, e.exitCode(), e.what());
        } catch (const std::exception& e) {
            // Other standard exceptions come from code that a command drove, not from an
            // expectation, and end the script as an error.
            return Report(line, file, 2, std::string("the game stopped: ") + e.what());
        }
    }
    return 0;
}

int ScenarioRunner::Report(const ScriptLine& line, const std::string& file, int code,
                           const std::string& message) {
    // Code 1 is a verdict on the game and goes to the normal output as FAIL; other codes go to the
    // error stream as ERROR. The code is handed back so that Run can return it directly.
    std::ostream& to = code == 1 ? out_ : err_;
    to << (code == 1 ? "FAIL " : "ERROR ") << file << ":" << line.number << ": " << line.text
       << " -- " << message << std::endl;
    return code;
}

std::string ScenarioRunner::Substitute(const std::string& arg) {
    return ScenarioScript::SubstituteCars(arg, [this](int index) -> std::optional<std::string> {
        // The catalogue is asked first, which needs no car in the world; a live car's own name is
        // the second choice. With neither, SubstituteCars receives no value and decides what
        // becomes of the reference.
        if (std::optional<std::string> name = catalogue_.NameOf(index))
            return name;
        if (Car* car = names().FindCar(index))
            return car->carName;
        return std::nullopt;
    });
}

// ---------------------------------------------------------------------------------------
// Session and time

void ScenarioRunner::NewRunIfStarted() {
    // The constructor has already made a session, so the first start uses that one and only later
    // starts replace it.
    if (!started_)
        return;
    // As if the process quit: the old run ends (its objects and statics with it) before
    // the new one starts, and the new run's log starts empty.
    session_.reset();
    eng::Log::ClearLines();
    // The same store is passed on, so saved preferences carry over from one run to the next, as
    // they would on a real relaunch.
    session_ = std::make_unique<GameSession>(prefs_, HeadlessServices(&audio_));
}

void ScenarioRunner::StartWith(const std::string& scene) {
    // This has to precede the price loop: ending the old run takes its statics with it, and prices
    // written earlier would be lost.
    NewRunIfStarted();
    started_ = true;
    // Refills the game's static table from the runner's copy before the scene loads, because a car
    // takes its overridden price when it is created.
    for (const auto& [index, price] : priceOverrides_)
        CarManager::PriceOverrides()[index] = price;
    if (scene.empty()) {
        session_->Boot();
    } else {
        // An unknown scene is refused before loading, and the message names it as the script wrote
        // it.
        if (!world().resources().HasScene(scene))
            throw ScenarioAbort::CannotRun("no scene named " + ScenarioValues::Quote(scene));
        session_->LoadFirstScene(scene);
    }
    // Every object has started before the next line. An object starts in the frame after its
    // creation, so what the scene creates at its start (the car manager's cars) needs one
    // more frame of no time; a few are enough for any chain of such creations.
    size_t objects = 0;
    // Stops once a step leaves the object count unchanged. If 10 objects become 14 in the first
    // step and stay 14 in the second, the loop ends after two steps; a world with no objects is
    // not stepped at all.
    for (int i = 0; i < kMaxStartFrames && world().objects().size() != objects; ++i) {
        objects = world().objects().size();
        session_->Step(0.0f);
    }
}

// Setting started_ first makes NewRunIfStarted discard even the unused session from the
// constructor; the empty scene name then selects a normal boot.
void ScenarioRunner::Relaunch() {
    // Always a new process, even when the script had not started the game yet.
    started_ = true;
    StartWith("");
}

// The count is a long long because wait passes the result of llround straight in. A count of zero
// does nothing.
void ScenarioRunner::RunFrames(long long count, float seconds) {
    for (long long i = 0; i < count; ++i)
        session_->Step(seconds);
}

VehicleEnterExitManager& ScenarioRunner::Manager() {
    // Looked up on every call, since a scene change or relaunch may replace the manager; callers
    // should not keep the reference across frames.
    if (auto* m = world().FindObjectOfType<VehicleEnterExitManager>(/*includeHidden=*/true))
        return *m;
    throw ScenarioAbort::CannotRun("no VehicleEnterExitManager in the scene");
}

CarManager& ScenarioRunner::Cars() {
    if (auto* m = world().FindObjectOfType<CarManager>(/*includeHidden=*/true))
        return *m;
    throw ScenarioAbort::CannotRun("no CarManager in the scene");
}

// ---------------------------------------------------------------------------------------
// Player actions

void ScenarioRunner::SetPref(const Args& a) {
    // The type word decides how VALUE is parsed, so 5 can be stored as an int, a float or a
    // string. The write goes directly to the store and works before the game has started.
    const std::optional<eng::PreferenceStore::Type> type = ScenarioValues::ParseType(a[1]);
    if (!type)
        throw ScenarioAbort::CannotRun("TYPE must be int, float or string, not " +
                                       ScenarioValues::Quote(a[1]));
    switch (*type) {
        case eng::PreferenceStore::Type::Int:
            prefs_.SetInt(a[0], IntArg(a[2], "VALUE"));
            break;
        case eng::PreferenceStore::Type::Float: {
            const double value = NumberArg(a[2], "VALUE");
            // The store keeps single precision: a larger value would be stored as infinite.
            if (std::fabs(value) > std::numeric_limits<float>::max())
                throw ScenarioAbort::CannotRun("VALUE " + a[2] + " is beyond the range of a float");
            // The cast narrows to what the store holds, which is why expect-pref compares floats
            // with a tolerance.
            prefs_.SetFloat(a[0], static_cast<float>(value));
            break;
        }
        case eng::PreferenceStore::Type::String:
            prefs_.SetString(a[0], a[2]);
            break;
    }
}

void ScenarioRunner::SetCarPrice(const Args& a) {
    const int index = CarIndexArg(a[0]);
    const int price = IntArg(a[1], "VALUE");
    // Written twice on purpose: the runner's map survives a relaunch and feeds StartWith, while
    // the static table serves cars created later in the current run.
    priceOverrides_[index] = price;
    CarManager::PriceOverrides()[index] = price;
    // An existing car keeps the price it was created with, so the script gets a note and carries
    // on.
    if (names().FindCar(index))
        err_ << "note: car " << index
             << " exists already; the price holds for the car from its next creation on"
             << std::endl;
}

void ScenarioRunner::Tap(const std::string& name) {
    eng::GameObject& o = names().Object(name);
    auto* button = o.GetComponent<eng::Button>();
    auto* toggle = o.GetComponent<eng::Toggle>();
    // Checked before visibility, so naming the wrong kind of object is reported as a script error
    // even when that object is hidden.
    if (!button && !toggle)
        throw ScenarioAbort::CannotRun(ScenarioValues::Quote(name) + " is not a button");
    RequireShown(o);
    // An object with both components is pressed as a button. A false result means that the control
    // refused the press, which fails the line.
    const bool pressed = button ? button->Press() : toggle->Click();
    if (!pressed)
        throw ScenarioAbort::Failed("not interactable");
}

void ScenarioRunner::Type(const std::string& name, const std::string& text) {
    auto& field = names().Get<eng::InputField>(name, "an input field");
    RequireShown(field.gameObject());
    // The whole text is replaced, not appended to, and only then is the end of the edit announced,
    // so listeners of onEndEdit find the new text in the field.
    field.SetText(text);
    // Leaving the field ends the edit, as it does for a player.
    field.onEndEdit.Invoke();
}

void ScenarioRunner::Toggle(const std::string& name, const std::string& state) {
    auto& toggle = names().Get<eng::Toggle>(name, "a toggle");
    // The state word is parsed before the visibility check, so a misspelt one is reported as a
    // script error.
    const bool on = ChoiceArg(state, "on", "off");
    RequireShown(toggle.gameObject());
    // The command asks for a state, not for a flip: a toggle already in that state is not clicked,
    // so its click has no side effects and a disabled one still passes.
    if (toggle.isOn != on && !toggle.Click())
        throw ScenarioAbort::Failed("not interactable");
}

void ScenarioRunner::MoveTo(const std::string& target) {
    BodyMover mover(world());
    // Car references are tried before object names, because they give an index and not the name of
    // an object in the scene.
    if (std::optional<int> index = NameResolver::CarIndexIn(target)) {
        mover.MoveToCar(names().RequireCar(*index));
        return;
    }
    eng::GameObject& object = names().Object(target);
    // A vehicle without car data (the Boss vehicle) is walked up to like a car.
    if (const auto* vehicle = object.GetComponent<VehicleController>()) {
        mover.MoveToVehicle(*vehicle);
        return;
    }
    // Anything that is neither a car nor a vehicle is taken as a place whose trigger the character
    // should enter.
    mover.MoveIntoTrigger(object);
}

void ScenarioRunner::VehicleSpeed(const std::string& speed) {
    // The number is parsed before the vehicle is looked up, so a malformed speed is a script error
    // even when the character is on foot.
    const double kmh = NumberArg(speed, "V");
    VehicleController* vehicle = Manager().CurrentVehicle();
    // The line is sound; the game left the character on foot (a tap that should have seated
    // it did not): that is an expectation of the script that did not hold.
    if (!vehicle)
        throw ScenarioAbort::Failed("on foot");
    vehicle->SetSpeed(static_cast<float>(kmh));
}

// ---------------------------------------------------------------------------------------
// Expectations

void ScenarioRunner::ExpectShown(const std::string& name, bool shown) {
    const eng::GameObject& o = names().Object(name);
    // The hierarchy state is compared, so an object whose parent is switched off counts as hidden
    // even if it is active itself.
    if (o.activeInHierarchy() == shown)
        return;
    throw ScenarioAbort::Failed(shown ? NameResolver::DescribeHidden(o) : "shown");
}

// With prefixOnly the first text.size() characters are compared: "Coins: 50" satisfies "Coins:",
// an empty prefix fits any text, and a shown text shorter than the prefix does not match.
void ScenarioRunner::ExpectText(const std::string& name, const std::string& text, bool prefixOnly) {
    const eng::GameObject& o = names().Object(name);
    const std::optional<std::string> shown = TextOf(o);
    if (!shown)
        throw ScenarioAbort::CannotRun(ScenarioValues::Quote(name) +
                                       " is not a label or an input field");
    // The text is read whether or not the widget is shown (as expect-fill and
    // expect-interactable read theirs); visibility has its own commands.
    const bool holds = prefixOnly ? shown->compare(0, text.size(), text) == 0 : *shown == text;
    if (holds)
        return;
    // The failure message also tells when the object is hidden, since stale text on a hidden
    // widget is a different problem from wrong text on a shown one.
    if (o.activeInHierarchy())
        throw ScenarioAbort::Failed("shown " + ScenarioValues::Quote(*shown));
    throw ScenarioAbort::Failed(NameResolver::DescribeHidden(o) + ", text " +
                                ScenarioValues::Quote(*shown));
}

void ScenarioRunner::ExpectInteractable(const std::string& name, bool interactable) {
    const eng::GameObject& o = names().Object(name);
    // A control must have its interactable flag set and its component enabled to count. A hidden
    // object does not change the verdict; it is only mentioned in the failure message.
    bool is = false;
    if (auto* button = o.GetComponent<eng::Button>())
        is = button->interactable && button->enabled();
    else if (auto* toggle = o.GetComponent<eng::Toggle>())
        is = toggle->interactable && toggle->enabled();
    else
        throw ScenarioAbort::CannotRun(ScenarioValues::Quote(name) + " is not a button");
    if (is == interactable)
        return;
    std::string found = is ? "interactable" : "not interactable";
    if (!o.activeInHierarchy())
        found += " (and " + NameResolver::DescribeHidden(o) + ")";
    throw ScenarioAbort::Failed(found);
}

void ScenarioRunner::ExpectFill(const std::string& name, const std::string& value) {
    const auto& image = names().Get<eng::Image>(name, "an image");
    const double want = NumberArg(value, "VALUE");
    // The stored amount is a float and the wanted one a double, so the extra 1e-7 absorbs rounding
    // when the difference lies right at the tolerance.
    if (std::fabs(image.fillAmount - want) <= kFillTolerance + 1e-7)
        return;
    throw ScenarioAbort::Failed("fill " + ScenarioValues::FormatFloat(image.fillAmount));
}

void ScenarioRunner::ExpectPref(const Args& a) {
    using Type = eng::PreferenceStore::Type;
    const std::string& key = a[0];
    const std::optional<Type> type = ScenarioValues::ParseType(a[1]);
    if (!type)
        throw ScenarioAbort::CannotRun("TYPE must be int, float or string, not " +
                                       ScenarioValues::Quote(a[1]));
    bool holds = false;
    // A value of another type does not satisfy the line even if it reads the same, so a stored
    // string "5" fails an expected int 5.
    const bool sameType = prefs_.TypeOf(key) == type;
    switch (*type) {
        case Type::Int:
            // The argument is parsed on the left of the &&, so a malformed VALUE is reported as a
            // script error even when the stored type differs.
            holds = IntArg(a[2], "VALUE") == prefs_.GetInt(key) && sameType;
            break;
        case Type::Float: {
            const double want = NumberArg(a[2], "VALUE");
            // For 2.5 the fixed 0.0001 applies, while for 1000000 the relative part gives 1, well
            // above the 0.0625 spacing of floats of that size.
            const double tolerance =
                std::max(kPrefFloatTolerance, kPrefFloatRelativeTolerance * std::fabs(want));
            holds = std::fabs(prefs_.GetFloat(key) - want) <= tolerance + 1e-7 && sameType;
            break;
        }
        case Type::String:
            holds = a[2] == prefs_.GetString(key) && sameType;
            break;
    }
    if (!holds)
        throw ScenarioAbort::Failed(ScenarioValues::DescribePref(prefs_, key));
}

void ScenarioRunner::ExpectNoPref(const std::string& key) {
    // Presence under any type breaks the expectation, and the message describes what is stored.
    if (prefs_.HasKey(key))
        throw ScenarioAbort::Failed(ScenarioValues::DescribePref(prefs_, key));
}

void ScenarioRunner::ExpectScene(const std::string& name) {
    const std::string& active = world().activeScene();
    if (active == name)
        return;
    // An empty name means that no scene is active, for example when the script has not started the
    // game yet.
    throw ScenarioAbort::Failed(active.empty() ? "no scene"
                                               : "scene " + ScenarioValues::Quote(active));
}

void ScenarioRunner::ExpectTimeScale(const std::string& value) {
    const double want = NumberArg(value, "V");
    const float scale = world().timeScale();
    if (std::fabs(scale - want) <= kTimeScaleTolerance)
        return;
    throw ScenarioAbort::Failed("time scale " + ScenarioValues::FormatFloat(scale));
}

void ScenarioRunner::ExpectDriving(const std::string& answer) {
    const bool want = ChoiceArg(answer, "yes", "no");
    const VehicleController* vehicle = Manager().CurrentVehicle();
    // Only whether there is a vehicle is compared; which one it is appears just in the failure
    // message.
    if ((vehicle != nullptr) == want)
        return;
    if (!vehicle)
        throw ScenarioAbort::Failed("on foot");
    std::string found = "driving " + vehicle->gameObject().name();
    // Vehicles without car data are reported by object name alone; the others also get their index
    // in the car:N form.
    if (const Car* car = vehicle->gameObject().GetComponent<Car>())
        found += " (car:" + std::to_string(car->carIndex) + ")";
    throw ScenarioAbort::Failed(found);
}

void ScenarioRunner::ExpectCar(const std::string& indexText, const std::string& place) {
    const int index = CarIndexArg(indexText);
    // The place word is checked before the world is searched, so a typo is a script error and
    // cannot pass for a car in the wrong place.
    if (place != "for-sale" && place != "parked" && place != "removed" && place != "elsewhere")
        throw ScenarioAbort::CannotRun(
            "PLACE must be for-sale, parked, removed or elsewhere, not " +
            ScenarioValues::Quote(place));
    const CarManager& cars = Cars();
    const Car* car = names().FindCar(index);
    // A spot list may be shorter than the number of cars, and then there is no spot to compare
    // with. Only the upper bound needs testing, as CarIndexArg has refused negative indices.
    auto spot = [index](const std::vector<eng::Placement>& spots) -> std::optional<eng::Placement> {
        if (index < static_cast<int>(spots.size()))
            return spots[static_cast<size_t>(index)];
        return std::nullopt;
    };
    const std::optional<eng::Placement> forSale = spot(cars.carSpawnPoint);
    const std::optional<eng::Placement> parked = spot(cars.PurchasedCarsSpawnPoints);
    // A missing car satisfies only "removed". For an existing car that word matches none of the
    // conditions below, so the line fails with the place where the car was found.
    if (!car) {
        if (place == "removed")
            return;
        throw ScenarioAbort::Failed("removed");
    }
    const eng::Placement at = car->gameObject().placement();
    const bool onSale = forSale && SamePlace(at, *forSale);
    const bool onParking = parked && SamePlace(at, *parked);
    // A car that has no spot of a kind cannot match that place. "elsewhere" holds only when the
    // car is at neither of its own spots, so standing on another car's spot still counts as
    // elsewhere.
    if ((place == "for-sale" && onSale) || (place == "parked" && onParking) ||
        (place == "elsewhere" && !onSale && !onParking))
        return;
    // From here on the expectation has failed, and the rest only names the actual place.
    if (onSale)
        throw ScenarioAbort::Failed("for-sale");
    if (onParking)
        throw ScenarioAbort::Failed("parked");
    std::string found = "elsewhere, at " + Describe(at);
    // The wanted spot is added beside the actual position so that a near miss can be told from a
    // car that never moved. The match allows 0.05 m and half a degree.
    if (place == "for-sale" && forSale)
        found += "; its for-sale spot is " + Describe(*forSale);
    if (place == "parked" && parked)
        found += "; its parking spot is " + Describe(*parked);
    throw ScenarioAbort::Failed(found);
}

void ScenarioRunner::ExpectMarker(const std::string& indexText, const std::string& state) {
    const int index = CarIndexArg(indexText);
    const bool want = ChoiceArg(state, "on", "off");
    const Car& car = names().RequireCar(index);
    const HudNavigationElement* marker = car.HUDElement.get();
    // A car without a marker cannot be on or off, so the line stops as an error and "off" does not
    // pass by accident.
    if (!marker)
        throw ScenarioAbort::CannotRun("car " + std::to_string(index) +
                                       " has no navigation marker");
    // Only the marker component's own enabled flag is compared, not whether its object is shown.
    if (marker->enabled() != want)
        throw ScenarioAbort::Failed(marker->enabled() ? "on" : "off");
}

void ScenarioRunner::ExpectLog(const std::string& text, bool present) {
    // The log is emptied when a run starts, so lines from before a relaunch are not searched.
    const std::vector<std::string> lines = eng::Log::Lines();
    for (const std::string& line : lines) {
        // A match is a case-sensitive substring anywhere in a line, so an empty text matches any
        // logged line.
        if (line.find(text) == std::string::npos)
            continue;
        if (present)
            return;
        // Reached when the text should be absent; the first line that contains it is quoted, and
        // later ones are not looked at.
        throw ScenarioAbort::Failed("logged " + ScenarioValues::Quote(line));
    }
    // No line matched, so the wish for absence is met by simply returning, and only a wish for
    // presence fails.
    if (present)
        throw ScenarioAbort::Failed("no line of the " + std::to_string(lines.size()) +
                                    " logged contains it");
}

// The gameplay screen: bus travel between the stops of the town.
#include "game/GamePlayHUD.h"

#include <array>
#include <string>

#include "ads/config/RemoteSwitch.h"
#include "ads/controller/AdController.h"
#include "game/AdMoments.h"
#include "game/BusStopHandler.h"
#include "game/HudFields.h"
#include "game/SaveSystem.h"
#include "game/packages/ThirdPersonCamera.h"
#include "platform/core/Log.h"

using hud::Hide;
using hud::SetText;
using hud::Show;

namespace {

// Offers the bus stops, takes the fare and moves the player behind a loading panel.
// InitializeTravelOptions reads the current stop that a bus stop zone wrote to this screen and
// locks that stop's button. TravelToTheGivenPoint then checks the destination and the cash before
// it changes anything, pays, and starts the coroutine that does the move. That coroutine runs over
// several seconds and hides the loading panel as its last step.
constexpr int kTravelFare = 20;
// Repeats the amount of kTravelFare in words, so the two have to change together.
const std::string kFareText = "Fare is 20$ For Single Travel";

// The destination name each travel button passes, in the order of the stop list.
const std::array<std::string, 7> kDestinations = {
    "Office", "Auction", "Junkyard", "Neighbour01", "Neighbour02", "Neighbour03", "Market"};

}  // namespace

void GamePlayHUD::InitializeTravelOptions() {
    Show(TravelingOptionsPanel);
    for (const auto& button : TravelDestinationButtons) {
        if (button)
            button->interactable = true;
    }
    // The index comes from the zone and may not match the button list; out of range, it leaves
    // every button enabled.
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
    // The position of the name is also the index into busStops, so the scene has to list its stops
    // in the same order: "Junkyard" is at 2 and takes busStops[2]. A list that is too short leaves
    // stop null, as an unknown name does.
    for (size_t i = 0; i < kDestinations.size(); ++i) {
        if (kDestinations[i] == destination && i < busStops.size())
            stop = busStops[i].get();
    }
    if (!stop) {
        eng::Log::Error("No bus stop for the travel destination \"" + destination + "\".");
        return;
    }
    const int cash = SaveSystem::GetPlayerCash();
    // Exactly 20 is enough and leaves 0; with 19 the warning shows and nothing is paid.
    if (cash < kTravelFare) {
        SetText(TravelingFareAndWarning, "You Dont Have Enough Cash For The Trip.");
        StartCoroutine(ResetTravelingFareDetail());
        return;
    }
    SaveSystem::SetPlayerCash(cash - kTravelFare);
    Hide(TravelingOptionsPanel);
    Show(TravelingLoadingPanel);
    // The loading panel covers the screen: the native banner stands in for the standard one.
    if (AdController* ads = AdController::instance) {
        ads->CustomFirebaseEvent("GamePlay_TravelingTo_" + destination);
        ads->HideBannerAd();
        ads->showNativeBannerAd();
    }
    AdMoments::InterstitialIfOn(world(), RemoteSwitches::TravelingAd);
    SetText(TravelingLoadingPanelInfo, "Traveling To " + destination);
    // Kept in members because the coroutine reads them only after its first two waits.
    currentPlayerBusSttopCameraXvalue = stop->CharacterCameraXvalue;
    currentPlayerBusSttopCameraYvalue = stop->CharacterCameraYvalue;
    StartCoroutine(ChangePlayerLocationToTheDestination(stop->DropLocation));
}

// Counted from the start, the character moves at 3 seconds, the camera turns at 4 and the panel
// goes at 7, so both jumps happen while it is up. The placement is taken by value because the
// coroutine outlives the call that started it.
eng::Task GamePlayHUD::ChangePlayerLocationToTheDestination(eng::Placement dropLocation) {
    co_await eng::WaitForSeconds(3);
    if (eng::GameObject* character = PlayerCharacter.get())
        character->SetPlacement(dropLocation);
    co_await eng::WaitForSeconds(1);
    if (ThirdPersonCamera* rig = CharacterCameraRig.get())
        rig->SetLookAngles(currentPlayerBusSttopCameraXvalue, currentPlayerBusSttopCameraYvalue);
    co_await eng::WaitForSeconds(3);
    AdMoments::UncoverScreen();
    Hide(TravelingLoadingPanel);
}

// Puts the normal fare text back once the warning has stood for kWarningSeconds.
eng::Task GamePlayHUD::ResetTravelingFareDetail() {
    co_await eng::WaitForSeconds(kWarningSeconds);
    SetText(TravelingFareAndWarning, kFareText);
}

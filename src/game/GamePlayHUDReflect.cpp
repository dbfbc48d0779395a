// The gameplay screen's fields and handlers as the scene documents name them.
#include "game/GamePlayHUD.h"

#include "game/BusStopHandler.h"
#include "game/Car.h"
#include "game/packages/ThirdPersonCamera.h"
#include "platform/scene/TypeRegistry.h"

// Ties the names used in scene documents to the gameplay screen's fields and handlers, in one
// chain of calls per area of the screen. The strings are keys, separate from the C++ identifiers,
// so an odd spelling such as "ConfrirmationPanel" or "NogotiateButtonFunc" has to stay as long as
// a document uses it, even if the member is renamed. Plain values such as NegotiatedValue and
// RewardCoins are bound in the same way as panels and buttons. State that is not bound here, such
// as saleProcessInitiated and the camera angles of the chosen bus stop, cannot be reached by name
// through this table.
void GamePlayHUD::Reflect(eng::TypeBuilder<GamePlayHUD>& t) {
    using H = GamePlayHUD;
    // Detail panel and purchase.
    t.Field("CarEnterButton", &H::CarEnterButton)
        .Field("CarDetailPanel", &H::CarDetailPanel)
        .Field("CarName", &H::CarName)
        .Field("BrandName", &H::BrandName)
        .Field("Year", &H::Year)
        .Field("TopSpeed", &H::TopSpeed)
        .Field("CashValue", &H::CashValue)
        .Field("ResaleValue", &H::ResaleValue)
        .Field("Status", &H::Status)
        .Field("DirtValue", &H::DirtValue)
        .Field("DamageValue", &H::DamageValue)
        .Field("SpeedFiller", &H::SpeedFiller)
        .Field("DirtFiller", &H::DirtFiller)
        .Field("DamageFiller", &H::DamageFiller)
        .Field("DriveButton", &H::DriveButton)
        .Field("BuyButton", &H::BuyButton)
        .Field("SellButton", &H::SellButton)
        .Field("NegotiateButton", &H::NegotiateButton)
        .Field("BargainButton", &H::BargainButton)
        .Field("NotEnoughCoinsWarning", &H::NotEnoughCoinsWarning)
        .Field("CarPurchasedPanel", &H::CarPurchasedPanel)
        .Field("NegotiatedValue", &H::NegotiatedValue)
        .Field("BargainedValue", &H::BargainedValue)
        .Field("PlayerCharacter", &H::PlayerCharacter)
        .Field("VehicleCamera", &H::VehicleCamera)
        .Field("CharacterCamera", &H::CharacterCamera)
        .Method("BuyCarButtonWithCash", &H::BuyCarButtonWithCash)
        .Method("DriveButton_GetInVehicle", &H::DriveButton_GetInVehicle)
        .Method("CloseCarDetailPanel", &H::CloseCarDetailPanel)
        .Method("PlayButtonClickSound", &H::PlayButtonClickSound);
    // Office sale.
    t.Field("ConfrirmationPanel", &H::ConfrirmationPanel)
        .Field("CarSoldPanel", &H::CarSoldPanel)
        .Field("ObjectivePanel", &H::ObjectivePanel)
        .Method("InitiateSaleProcessAtOffice", &H::InitiateSaleProcessAtOffice)
        .Method("Yes_I_Want_to_Sell", &H::Yes_I_Want_to_Sell)
        .Method("No_I_Want_To_Keep_This_Car", &H::No_I_Want_To_Keep_This_Car)
        .Method("SellMyCurrentCar", &H::SellMyCurrentCar)
        .Method("onCarDestroyed", &H::onCarDestroyed)
        .Method("OnCarKept", &H::OnCarKept);
    // Negotiation and bargain.
    t.Field("NegotiationPanel", &H::NegotiationPanel)
        .Field("OfferPriceInputField", &H::OfferPriceInputField)
        .Field("CurrentPriceOFCar", &H::CurrentPriceOFCar)
        .Field("MyOfferedPrice", &H::MyOfferedPrice)
        .Field("CustomerRespone", &H::CustomerRespone)
        .Field("NegotiationPriceExeededWarning", &H::NegotiationPriceExeededWarning)
        .Field("AcceptButton", &H::AcceptButton)
        .Field("BargainPanel", &H::BargainPanel)
        .Field("BargainText", &H::BargainText)
        .Field("BargainOneMoreTimeButton", &H::BargainOneMoreTimeButton)
        .Method("NogotiateButtonFunc", &H::NogotiateButtonFunc)
        .Method("OfferPriceButton", &H::OfferPriceButton)
        .Method("HideNegotiationWarning", &H::HideNegotiationWarning)
        .Method("AcceptNegotiatedValue", &H::AcceptNegotiatedValue)
        .Method("LeaveNegotiationPanel", &H::LeaveNegotiationPanel)
        .Method("GiveNegotiationRewardAfterAd", &H::GiveNegotiationRewardAfterAd)
        .Method("BargainButtonFunc", &H::BargainButtonFunc)
        .Method("BargainOneMoreTime", &H::BargainOneMoreTime)
        .Method("GiveBargainRewardAfterAD", &H::GiveBargainRewardAfterAD)
        .Method("BargainSuccessful", &H::BargainSuccessful);
    // Bus travel.
    t.Field("TravelingOptionsPanel", &H::TravelingOptionsPanel)
        .Field("TravelingLoadingPanel", &H::TravelingLoadingPanel)
        .Field("TravelDestinationButtons", &H::TravelDestinationButtons)
        .Field("busStops", &H::busStops)
        .Field("LocationDetails", &H::LocationDetails)
        .Field("TravelingLoadingPanelInfo", &H::TravelingLoadingPanelInfo)
        .Field("TravelingFareAndWarning", &H::TravelingFareAndWarning)
        .Field("currentPlayerBusStop", &H::currentPlayerBusStop)
        .Field("currentPlayerBusStopName", &H::currentPlayerBusStopName)
        .Field("CharacterCameraRig", &H::CharacterCameraRig)
        .Method("InitializeTravelOptions", &H::InitializeTravelOptions)
        .Method("CloseTravelingOptionsPanel", &H::CloseTravelingOptionsPanel)
        .Method("TravelToTheGivenPoint", &H::TravelToTheGivenPoint);
    // Screen shell.
    t.Field("PausePanel", &H::PausePanel)
        .Field("LoadingPanel", &H::LoadingPanel)
        .Field("RewardAdsStore", &H::RewardAdsStore)
        .Field("RewardCoins", &H::RewardCoins)
        .Field("RewardNegotiate", &H::RewardNegotiate)
        .Field("RewardBargain", &H::RewardBargain)
        .Method("PauseButton", &H::PauseButton)
        .Method("ResumeButton", &H::ResumeButton)
        .Method("HomeButton", &H::HomeButton)
        .Method("RestartGame", &H::RestartGame)
        .Method("ChangeScene", &H::ChangeScene)
        .Method("ReloadScene", &H::ReloadScene)
        .Method("RewardStoreButton", &H::RewardStoreButton)
        .Method("CloseRewardAdsStore", &H::CloseRewardAdsStore);
}

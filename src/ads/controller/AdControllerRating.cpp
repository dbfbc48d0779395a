// The controller's side of the rating prompt: the request that the subscribed opener serves.
#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"

void AdController::PromptRateMenu(bool /*ratePopUp*/) {
    if (!AdConstants::shouldDisplayRateMenu())
        return;
    DestroyBannerAd(BannerAdTypes::NATIVE);
    if (reviewDialogMethod.Count() > 0)
        reviewDialogMethod.Raise();
}

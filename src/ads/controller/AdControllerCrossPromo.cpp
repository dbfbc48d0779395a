// The controller's side of the cross promotion: whether one may be shown, and the request.
#include "ads/controller/AdController.h"
#include "ads/util/AdConstants.h"
#include "platform/core/Log.h"

// No promotion manager sits beside the controller yet: nothing can be shown.
bool AdController::CanShowCrossPromotions() const {
    return false;
}

void AdController::ShowCrossPromo(bool /*isRewarded*/) {
    if (!CanShowCrossPromotions()) {
        eng::Log::Info("------ NO CROSS PROMOTION IN THIS BUILD -------");
        return;
    }
}

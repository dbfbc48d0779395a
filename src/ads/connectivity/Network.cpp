/*
 * Chooses between an immediate answer and a new probe cycle by two process-wide flags in
 * AdConstants, which ConnectionManager updates as its cycles run.
 */
#include "ads/connectivity/Network.h"

#include "ads/connectivity/ConnectionManager.h"
#include "ads/util/AdConstants.h"

namespace VantorInternetAvailability {

void Network::IsAvailable(eng::World& world, Callback callback) {
    if (AdConstants::isInternetBeingChecked || AdConstants::isInternetAvaialble) {
        if (callback)
            callback(CurrentAnswer());
        return;
    }
    ConnectionManager::Instance(world).CheckConnection(std::move(callback));
}

ConnectionResult Network::CurrentAnswer() {
    // Tested first, so a network lost after a successful probe is reported as disabled, not as
    // working.
    if (!AdConstants::isInternetReachable())
        return ConnectionResult::NetorkCardDisabled;
    return AdConstants::isInternetAvaialble ? ConnectionResult::Working
                                            : ConnectionResult::CannotReachWebsite;
}

}  // namespace VantorInternetAvailability

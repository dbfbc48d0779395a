/*
 * Listens to the host's review hook while enabled and answers it by creating a rating dialog that
 * fits the screen. A request is dropped when there is no host, when the host says no prompt is
 * due, or when a dialog is already open.
 */
#include "promo/RateDialogOpener.h"

#include "promo/NativeAndroidRateDialogListener.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "promo/PromoHost.h"
#include "promo/ScreenOrientation.h"

void RateDialogOpener::OnEnable() {
    if (PromoHost* host = PromoHost::Get())
        host->SubscribeReviewDialog(this);
}

void RateDialogOpener::OnDisable() {
    // The host is looked up again because it may have gone since OnEnable; then there is nothing
    // to unsubscribe from.
    if (PromoHost* host = PromoHost::Get())
        host->UnsubscribeReviewDialog(this);
}

void RateDialogOpener::OpenRateDialog() {
    PromoHost* host = PromoHost::Get();
    if (!host || !host->ShouldDisplayRateMenu())
        return;
    eng::Log::Info("Rate event called");
    // One star dialog at a time: closing either of two would set the game going under the
    // other.
    for (const NativeAndroidRateDialogListener* open :
         world().FindObjectsOfType<NativeAndroidRateDialogListener>()) {
        // A dialog already marked as destroyed does not block a new one.
        if (!open->gameObject().destroyed())
            return;
    }
    const bool portrait = OrientationOf(world()) == ScreenOrientation::Portrait;
    try {
        world().Instantiate(portrait ? kPortraitDialog : kLandscapeDialog);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("The rating dialog cannot be created: ") + e.what());
    }
    // This also runs after a failed creation, since the exception was caught and logged above.
    host->DestroyNativeBanner();
}

void RateDialogOpener::Reflect(eng::TypeBuilder<RateDialogOpener>& t) {
    t.Method("OpenRateDialog", &RateDialogOpener::OpenRateDialog);
}

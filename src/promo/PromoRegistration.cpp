/*
 * Ties the promotion and rating components to the type registry and resets the state they keep in
 * statics. The two functions are independent of each other.
 */
#include "promo/PromoRegistration.h"

#include "platform/scene/TypeRegistry.h"
#include "promo/AdWidget.h"
#include "promo/CrossPromoCreater.h"
#include "promo/CrossPromoManager.h"
#include "promo/CrossPromotionDialog.h"
#include "promo/IOSRateMenuSupportManager.h"
#include "promo/InappReviewManager.h"
#include "promo/NativeAndroidRateDialogListener.h"
#include "promo/RateDialogOpener.h"
#include "promo/VideoAdWidget.h"

void RegisterPromoTypes() {
    auto& r = eng::TypeRegistry::Instance();
    // The string is the name documents use, so it has to stay the same even if the C++ class is
    // renamed.
    r.RegisterReflected<CrossPromoCreater>("CrossPromoCreater");
    r.RegisterReflected<CrossPromoManager>("CrossPromoManager");
    r.RegisterReflected<CrossPromotionDialog>("CrossPromotionDialog");
    r.RegisterReflected<AdWidget>("AdWidget");
    r.RegisterReflected<VideoAdWidget>("VideoAdWidget");
    r.RegisterReflected<NativeAndroidRateDialogListener>("NativeAndroidRateDialogListener");
    r.RegisterReflected<InappReviewManager>("InappReviewManager");
    r.RegisterReflected<IOSRateMenuSupportManager>("IOSRateMenuSupportManager");
    r.RegisterReflected<RateDialogOpener>("RateDialogOpener");
}

// After the reset the shared video index is 0, and since the rotation advances before use, a list
// of several clips next reaches entry 1.
void ResetPromoStatics() {
    CrossPromoManager::ResetStatics();
    AdWidget::ResetStatics();
    VideoAdWidget::ResetStatics();
}

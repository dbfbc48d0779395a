/*
 * Fans out to one registration call per layer and to one reset call per layer in the opposite
 * order, so upper layers are reset before those beneath them; the platform layer takes part only
 * in registration.
 */
#include "app/AppRegistration.h"

#include "ads/AdsRegistration.h"
#include "analytics/AnalyticsRegistration.h"
#include "flow/FlowRegistration.h"
#include "game/GameRegistration.h"
#include "game/packages/PackageRegistration.h"
#include "platform/PlatformRegistration.h"
#include "promo/PromoRegistration.h"

void RegisterAllTypes() {
    eng::RegisterPlatformTypes();
    RegisterAnalyticsTypes();
    RegisterPromoTypes();
    RegisterAdsTypes();
    RegisterPackageTypes();
    RegisterGameTypes();
    RegisterFlowTypes();
}

void ResetAllStatics() {
    ResetFlowStatics();
    ResetGameStatics();
    ResetAdsStatics();
    ResetPromoStatics();
    ResetAnalyticsStatics();
}

#include "ads/AdsRegistration.h"

#include "ads/events/AdEventHooks.h"
#include "ads/util/AdConstants.h"

void RegisterAdsTypes() {}

void ResetAdsStatics() {
    AdEventHooks::ClearAll();
    AdConstants::Reset();
}

#include "ads/AdsRegistration.h"

#include "ads/events/AdEventHooks.h"

void RegisterAdsTypes() {}

void ResetAdsStatics() {
    AdEventHooks::ClearAll();
}

#include "ads/AdsRegistration.h"

void RegisterAdsTypes() {}

void ResetAdsStatics() {}

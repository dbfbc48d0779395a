/*
 * Ties the advertisement framework to its surroundings: one function lists its component types in
 * the shared type registry, the other clears the state that would otherwise outlive a world,
 * namely hooks, constants, instance pointers and the report sink.
 */
#include "ads/AdsRegistration.h"

#include "ads/banner/BannerBgManager.h"
#include "ads/connectivity/ConnectionManager.h"
#include "ads/connectivity/WebsiteSettings.h"
#include "ads/controller/AdController.h"
#include "ads/device/DeviceProfileReports.h"
#include "ads/device/DeviceSettingsManager.h"
#include "ads/device/GarbageMemoryManager.h"
#include "ads/events/AdEventHooks.h"
#include "ads/ui/AdCountdown.h"
#include "ads/ui/AdsLoadingScreen.h"
#include "ads/util/AdConstants.h"
#include "ads/util/MainThreadDispatcherHost.h"
#include "platform/scene/TypeRegistry.h"

using VantorInternetAvailability::ConnectionManager;
using VantorInternetAvailability::WebsiteSettings;

void RegisterAdsTypes() {
    auto& r = eng::TypeRegistry::Instance();
    // The string is the name a type is registered under, so renaming a class here without keeping
    // its string breaks the documents that use it.
    r.RegisterReflected<WebsiteSettings>("WebsiteSettings");
    r.RegisterReflected<ConnectionManager>("ConnectionManager");
    r.RegisterReflected<DeviceSettingsManager>("DeviceSettingsManager");
    r.RegisterReflected<GarbageMemoryManager>("GarbageMemoryManager");
    r.RegisterReflected<MainThreadDispatcherHost>("MainThreadDispatcherHost");
    r.RegisterReflected<AdController>("AdController");
    r.RegisterReflected<BannerBgManager>("BannerBgManager");
    r.RegisterReflected<AdCountdown>("AdCountdown");
    r.RegisterReflected<AdsLoadingScreen>("AdsLoadingScreen");
}

void ResetAdsStatics() {
    AdEventHooks::ClearAll();
    AdConstants::Reset();
    // Code such as BannerBgManager tests an instance pointer for null before using it, so null
    // reads as "no such component".
    ConnectionManager::instance = nullptr;
    AdController::ResetStatics();
    DeviceProfileReports::SetSink(nullptr);
}

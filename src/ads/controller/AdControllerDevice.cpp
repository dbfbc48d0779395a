// The controller's calls into the device profile: applying it, the low-memory warning and the
// manual limits.
#include "ads/controller/AdController.h"
#include "ads/device/DeviceSettingsManager.h"
#include "ads/util/AdConstants.h"
#include "ads/util/AdServices.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DeviceInfo.h"

void AdController::ApplyDeviceProfile() {
    if (!remoteDeviceSettings) {
        eng::Log::Warning("No \"" + DeviceSettingsManager::kResourceName +
                          "\" resource: the device profile is not applied");
        return;
    }
    remoteDeviceSettings->GetJson(jsonDefaultValue, "the device profile of the controller");
}

void AdController::SubscribeLowMemory() {
    // One subscription at a time: a second initialisation before any warning would
    // otherwise handle the next warning twice.
    if (lowMemoryHandler_)
        return;
    eng::DeviceInfo* device = AdServices::Device();
    if (!device)
        return;
    eng::Ref<AdController> self(this);
    lowMemoryDevice_ = device;
    lowMemoryHandler_ = device->AddLowMemoryHandler([self] {
        if (self)
            self->OnLowMemory();
    });
}

void AdController::UnsubscribeLowMemory() {
    if (lowMemoryDevice_ && lowMemoryHandler_)
        lowMemoryDevice_->RemoveLowMemoryHandler(lowMemoryHandler_);
    lowMemoryDevice_ = nullptr;
    lowMemoryHandler_ = 0;
}

void AdController::OnLowMemory() {
    deviceSettingMode = DeviceSetting::TrimMemory;
    eng::Log::Info("---------Device is on Low Memory Settings---------");
    if (remoteDeviceSettings)
        remoteDeviceSettings->ApplyLowMemorySettings();
    AdConstants::EnableGC();
    world().UnloadUnusedAssets();
    // One warning per subscription: the next initialisation subscribes again.
    UnsubscribeLowMemory();
}

void AdController::LowDeviceCheck() {
    if (useRemoteConfig)
        FetchFireBase();
}

void AdController::LimitDevice() {
    AdConstants::limitAds = true;
}

void AdController::unLimitDevice() {
    AdConstants::limitAds = false;
}

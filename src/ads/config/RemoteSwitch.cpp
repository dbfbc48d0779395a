#include "ads/config/RemoteSwitch.h"

#include "platform/core/World.h"
#include "platform/services/RemoteConfig.h"

bool RemoteSwitch::Read(eng::World& world, const std::string& key) {
    const eng::RemoteConfig* config = world.services().remoteConfig;
    return config && config->GetValue(key).BooleanValue();
}

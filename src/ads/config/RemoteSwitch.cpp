/*
 * Looks values up in the world's remote configuration on each call and keeps no copy, so a changed
 * value is seen at the next read. A world without the service gives false or 0 before any key is
 * looked up.
 */
#include "ads/config/RemoteSwitch.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/services/RemoteConfig.h"

bool RemoteSwitch::Read(eng::World& world, const RemoteSwitchKey& key) {
    return Read(world, std::string(key.name));
}

bool RemoteSwitch::Read(eng::World& world, const std::string& key) {
    const eng::RemoteConfig* config = world.services().remoteConfig;
    return config && config->GetValue(key).BooleanValue();
}

double RemoteSwitch::Number(eng::World& world, const RemoteSwitchKey& key) {
    const eng::RemoteConfig* config = world.services().remoteConfig;
    if (!config)
        return 0.0;
    const double value = config->GetValue(key.name).DoubleValue();
    // NaN and infinity become 0, so callers can compare and calculate with the result directly.
    return std::isfinite(value) ? value : 0.0;
}

std::vector<RemoteSwitchKey> RemoteSwitch::OfKind(RemoteSwitchKind kind) {
    std::vector<RemoteSwitchKey> keys;
    for (const RemoteSwitchKey& key : RemoteSwitches::kAll) {
        if (key.kind == kind)
            keys.push_back(key);
    }
    return keys;
}

const char* RemoteSwitch::KindName(RemoteSwitchKind kind) {
    switch (kind) {
        case RemoteSwitchKind::AdMoment:
            return "ad moment";
        case RemoteSwitchKind::MenuButton:
            return "menu button";
        // Leaves the switch for the shared return below, which also serves values outside the
        // enum.
        case RemoteSwitchKind::Setting:
            break;
    }
    return "setting";
}

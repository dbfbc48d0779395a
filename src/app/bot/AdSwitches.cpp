#include "app/bot/AdSwitches.h"

#include "ads/config/RemoteSwitch.h"
#include "platform/services/ScriptedConfigServer.h"

const std::vector<std::string>& AdSwitches::Every() {
    return RemoteSwitch::AdMomentKeys();
}

void AdSwitches::TurnAllOn(eng::RemoteServerScript& server) {
    for (const std::string& key : Every())
        server.Set(key, "true");
}

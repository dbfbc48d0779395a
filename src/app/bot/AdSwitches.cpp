/*
 * Gathers the names of the AdMoment switches on first use, keeps that list for the whole process,
 * and sets each name to "true" in the given server script.
 */
#include "app/bot/AdSwitches.h"

#include "ads/config/RemoteSwitch.h"
#include "platform/services/ScriptedConfigServer.h"

const std::vector<std::string>& AdSwitches::Every() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> names;
        for (const RemoteSwitchKey& key : RemoteSwitch::OfKind(RemoteSwitchKind::AdMoment))
            names.emplace_back(key.name);
        return names;
    }();
    return keys;
}

void AdSwitches::TurnAllOn(eng::RemoteServerScript& server) {
    for (const std::string& key : Every())
        server.Set(key, "true");
}

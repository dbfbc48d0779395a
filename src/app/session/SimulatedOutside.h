#pragma once

#include "app/session/OpenedUrls.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/ScriptedConfigServer.h"
#include "platform/services/SimulatedHttpClient.h"

namespace eng::adnet {
class SimulatedAdNetwork;
}

// The world outside the game in runs without a real one (headless runs, screenshots): what
// the network, the web sites, the device and the remote configuration server do. Scenario
// lines set it; it belongs to the service kit, so a setting holds across relaunches until
// another line changes it.
struct SimulatedOutside {
    eng::HttpScript internet;            // every site answers at once with 200 by default
    eng::RemoteServerScript remote;      // answers after 0.5 s of real time, holding no keys
    eng::SimulatedReachability network;  // online by default
    eng::DeviceInfo* device = nullptr;   // the kit's device
    eng::adnet::SimulatedAdNetwork* adNetwork = nullptr;  // the kit's ad network
    eng::ListedInstalledApps installedApps;  // no other apps until a scenario installs some
    OpenedUrls* openedUrls = nullptr;        // the kit's record of opened addresses
};

#pragma once

#include <functional>

#include "ads/connectivity/ConnectionResult.h"

namespace eng {
class World;
}

namespace VantorInternetAvailability {

// The entry to the internet probe. Answers through the callback only, at once or when a
// probe cycle ends. Once a cycle found the internet working no cycle runs again in this
// process; while a cycle runs, another call starts none. The cycle itself (the sites
// fetched side by side, the answer) is ConnectionManager's.
class Network {
public:
    using Callback = std::function<void(ConnectionResult)>;

    // Without a cycle to run, the answer comes at once: NetorkCardDisabled when the operating
    // system reports no network, Working when an earlier cycle found a site, and
    // CannotReachWebsite while a cycle is still under way (no site has answered yet).
    static void IsAvailable(eng::World& world, Callback callback);
    // The immediate answer above.
    static ConnectionResult CurrentAnswer();
};

}  // namespace VantorInternetAvailability

#pragma once

#include <string>
#include <vector>

namespace eng {
struct RemoteServerScript;
}

// The remote switches of every advertisement moment of the game and the framework: the
// banners, the app-open ads and each moment's interstitial. A run that turns them all on meets
// every advertisement the game can show.
class AdSwitches {
public:
    static const std::vector<std::string>& Every();
    // The server holds each of them as "true" from its next fetch on.
    static void TurnAllOn(eng::RemoteServerScript& server);
};

#pragma once

#include <string>
#include <vector>

namespace eng {
class World;
}

// The remote switches the game and the framework read at the moment they need them: the
// value of one key as the remote configuration holds it now. A key the service does not
// deliver, or a run without the service, reads as false.
class RemoteSwitch {
public:
    static bool Read(eng::World& world, const std::string& key);

    // The keys of every advertisement moment: the banners, the app-open ads and each moment's
    // interstitial, in the order of the key table.
    static const std::vector<std::string>& AdMomentKeys();
    // Every boolean switch read: the advertisement moments and the menu's two buttons.
    static const std::vector<std::string>& AllKeys();
};

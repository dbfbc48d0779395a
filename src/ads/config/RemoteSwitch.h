#pragma once

#include <string>

namespace eng {
class World;
}

// The remote switches the game and the framework read at the moment they need them: the
// value of one key as the remote configuration holds it now. A key the service does not
// deliver, or a run without the service, reads as false.
class RemoteSwitch {
public:
    static bool Read(eng::World& world, const std::string& key);
};

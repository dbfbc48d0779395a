#pragma once

#include <string>

namespace eng::adnet {

// What the network did for one format in the current run: how many loads it was asked for
// and ads it put on screen, when the last load was asked for, and its last callback with
// its moment. Times are the run's real time in seconds; negative means "not yet".
struct AdActivity {
    int requests = 0;
    int shows = 0;
    double lastRequestAt = -1.0;
    std::string lastCallback;  // "loaded", "failed to load: No fill.", "opened", ...
    double lastCallbackAt = -1.0;
    bool onScreen = false;  // a full-screen ad is showing, or a banner is on view
    bool hidden = false;    // banners: the game has hidden the view
};

}  // namespace eng::adnet

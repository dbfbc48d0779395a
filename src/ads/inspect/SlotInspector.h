#pragma once

#include <array>
#include <string>

class AdController;

// The controller's eight advertisement slots as a developer looks at them: for each one its
// unit id and whether it waits in the load queue, is loading or holds an ad, in the order of
// the network's formats (banner, adaptive, native, static, interstitial, rewarded,
// rewarded-interstitial, app-open). What the network alone knows (an ad on screen, a hidden
// banner) is given to StateOf by the caller.
class SlotInspector {
public:
    static constexpr int kSlots = 8;
    enum class State { Empty, Queued, Loading, Ready, Showing, Hidden };

    struct Slot {
        const char* name = "";  // the network's name of the format
        std::string unitId;
        bool queued = false;   // in methodstobeloaded
        bool loading = false;  // its being-requested flag
        bool holds = false;    // a loaded full-screen ad, or a banner view
    };

    static std::array<Slot, kSlots> Read(const AdController& controller);
    // Showing wins, then loading, queued, a hidden banner, a held ad.
    static State StateOf(const Slot& slot, bool onScreen, bool hidden);
    // "empty", "queued", "loading", "ready", "showing", "hidden".
    static const char* StateName(State state);
};

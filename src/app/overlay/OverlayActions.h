#pragma once

#include <optional>

#include "platform/services/adnetwork/AdFormat.h"

namespace eng {
class World;
}

// What the overlay's action buttons do to the running game: the operating system's
// low-memory warning, focus lost and regained, the simulated network's fill per format, a
// new fetch of the remote configuration, the rating prompt and the display switch. Each does
// nothing when what it needs is not in this run (no controller, no such service).
class OverlayActions {
public:
    static void RaiseLowMemory(eng::World& world);
    static void SetFocus(eng::World& world, bool hasFocus);

    // Whether the format's unit fills now (the scenario's or the overlay's override, else the
    // network's settings); empty without a simulated network or a unit for it.
    static std::optional<bool> Fill(eng::World& world, eng::adnet::AdFormat format);
    // Turning a full-screen format's fill on also has its slot load again when it is empty,
    // idle and not queued; a load already on its way was asked for without fill and fails, so
    // the slot loads again the frame after that failure.
    static void SetFill(eng::World& world, eng::adnet::AdFormat format, bool fills);

    // The controller's LowDeviceCheck: a new fetch when it uses the remote configuration.
    static void FetchRemoteConfigAgain();
    // The controller's PromptRateMenu(true): false when there is no controller.
    static bool CanPromptRate();
    static void PromptRate();

    static void DisableAds();
    static void EnableAds();
};

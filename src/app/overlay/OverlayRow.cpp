/*
 * Holds the text helpers and the network lookup that the overlay's panels and actions share.
 */
#include "app/overlay/OverlayRow.h"

#include <cstdio>

#include "platform/core/World.h"
#include "platform/services/adnetwork/SimulatedAdNetwork.h"

std::string OverlayFormat::Seconds(double seconds) {
    if (seconds < 0.0)
        return "never";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

std::string OverlayFormat::Join(const std::vector<std::string>& items) {
    std::string text;
    // The separator depends on the text so far, so empty leading items leave no mark: "", "a", "b"
    // gives "a | b".
    for (const std::string& item : items)
        text += (text.empty() ? "" : " | ") + item;
    return text;
}

eng::adnet::SimulatedAdNetwork* OverlaySources::NetworkOf(eng::World& world) {
    // The cast gives null for another kind of network or for none, so callers must check.
    return dynamic_cast<eng::adnet::SimulatedAdNetwork*>(world.services().adNetwork);
}

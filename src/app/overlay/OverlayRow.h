#pragma once

#include <string>
#include <vector>

namespace eng {
class World;
class EventRecorder;
namespace adnet {
class SimulatedAdNetwork;
}
}  // namespace eng

// One line of the developer overlay: the name of the label that shows it (scenario lines read
// it by that name) and its text; a warning is drawn in the warning colour.
struct OverlayRow {
    std::string name;
    std::string text;
    bool warning = false;
};
using OverlayRows = std::vector<OverlayRow>;

// What the overlay's panels read: the run's world (the controller, the services, the
// preference store) and the analytics events of the run (null when the run sends none).
struct OverlaySources {
    eng::World& world;
    const eng::EventRecorder* events = nullptr;

    // The world's ad network when it is the simulated one (it is in every way of running).
    static eng::adnet::SimulatedAdNetwork* NetworkOf(eng::World& world);
};

// Small texts the panels share.
struct OverlayFormat {
    // "12.3 s", or "never" for a negative time.
    static std::string Seconds(double seconds);
    static const char* YesNo(bool value) { return value ? "true" : "false"; }
    // Items joined by " | ".
    static std::string Join(const std::vector<std::string>& items);
};

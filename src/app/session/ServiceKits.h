#pragma once

#include <functional>
#include <memory>

#include "app/session/ServiceKit.h"

// The one place where each way of running gets its services.
class ServiceKits {
public:
    // The window: SDL sound, web addresses through the system's opener, `quit` ends the loop.
    static std::unique_ptr<ServiceKit> Desktop(std::function<void()> quit,
                                               const FrameworkServices::Options& options = {});
    // Headless runs, scenarios and the bot: a silent sound device that keeps volumes and
    // clip lengths; no browser and no process to end, so both requests are logged.
    // The framework's world outside is scripted: internet working, the remote server answering
    // after 0.5 s with no keys, the headless device, the simulated ad network.
    static std::unique_ptr<ServiceKit> Headless(const FrameworkServices::Options& options = {});
    // Screenshots: a silent sound device; `quit` stops the frames; web addresses go nowhere.
    static std::unique_ptr<ServiceKit> Screenshot(std::function<void()> quit);
    // Tests: the services the test made, owned by the test.
    static std::unique_ptr<ServiceKit> Tests(eng::Services given);
};

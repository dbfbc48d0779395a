#pragma once

#include <functional>
#include <memory>

#include "app/session/ServiceKit.h"

// The one place where each way of running gets its services.
class ServiceKits {
public:
    // The window: SDL sound, web addresses through the system's opener, `quit` ends the loop.
    static std::unique_ptr<ServiceKit> Desktop(std::function<void()> quit);
    // Headless runs, scenarios and the bot: a silent sound device that keeps volumes and
    // clip lengths; no browser and no process to end, so both requests are logged.
    static std::unique_ptr<ServiceKit> Headless();
    // Screenshots: a silent sound device; `quit` stops the frames; web addresses go nowhere.
    static std::unique_ptr<ServiceKit> Screenshot(std::function<void()> quit);
    // Tests: the services the test made, owned by the test.
    static std::unique_ptr<ServiceKit> Tests(eng::Services given);

private:
    // The framework's services, shared by the desktop, headless and screenshot runs.
    static void AddFrameworkServices(ServiceKit& kit);
};

#pragma once

#include <functional>
#include <memory>

#include "app/session/FrameworkOptions.h"
#include "app/session/ServiceKit.h"

namespace eng {
class RemoteConfigServer;
class UrlOpener;
namespace adnet {
class SimulatedAdNetwork;
}
}  // namespace eng

// The one place where each way of running gets its services.
namespace eng {
class UrlOpener;
}

class ServiceKits {
public:
    // The window: SDL sound, web addresses through the system's opener (`urls`, the
    // caller's, which outlives the kit), `quit` ends the loop; the real network, this
    // machine's device values and the studio's remote document (or what `options` name).
    static std::unique_ptr<ServiceKit> Desktop(std::function<void()> quit, eng::UrlOpener& urls,
                                               const FrameworkOptions& options = {});
    // Headless runs, scenarios and the bot: a silent sound device that keeps volumes and
    // clip lengths; no browser and no process to end, so both requests are logged; the
    // simulated world outside (SimulatedOutside) that scenario lines set.
    static std::unique_ptr<ServiceKit> Headless(const FrameworkOptions& options = {});
    // Screenshots: a silent sound device; `quit` stops the frames; web addresses go nowhere;
    // the simulated world outside, as in headless runs.
    static std::unique_ptr<ServiceKit> Screenshot(std::function<void()> quit,
                                                  const FrameworkOptions& options = {});
    // Tests: the services the test made, owned by the test.
    static std::unique_ptr<ServiceKit> Tests(eng::Services given);

private:
    // The framework's services over the real network and this machine.
    static void AddDesktopFrameworkServices(ServiceKit& kit, const FrameworkOptions& options);
    // The framework's services over the simulated world outside.
    static void AddSimulatedFrameworkServices(ServiceKit& kit, const FrameworkOptions& options);
    // The remote configuration server `options` name (a file, or an address fetched over
    // the real network), added to the kit; null when they name none.
    static eng::RemoteConfigServer* NamedServer(ServiceKit& kit, const FrameworkOptions& options);
    // The simulated ad network of every way of running but tests', wired into services().
    static eng::adnet::SimulatedAdNetwork& AddAdNetwork(ServiceKit& kit);
    // Both analytics back ends, logging where `options` say.
    static void AddAnalytics(ServiceKit& kit, const FrameworkOptions& options);
};

/*
 * Builds a filled ServiceKit for each way of running. Each builder chooses sound, URL opening and
 * quitting, and then one of two shared routines adds the network, device, remote configuration, ad
 * network and analytics; the kit for tests only wraps what it is given. The services() struct
 * holds plain pointers into objects the kit owns, so a new service goes through Own first and is
 * wired afterwards. The order of the Own calls is also the order of starting and, reversed, of
 * stopping and destruction.
 */
#include "app/session/ServiceKits.h"

#include <filesystem>
#include <string>
#include <utility>

#include "app/session/AdNetworkRun.h"
#include "app/session/AnalyticsServices.h"
#include "app/session/SimulatedOutside.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/DeviceFile.h"
#include "platform/services/DeviceProbe.h"
#include "platform/services/FileConfigServer.h"
#include "platform/services/HttpConfigServer.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/UrlOpener.h"

std::unique_ptr<ServiceKit> ServiceKits::Desktop(std::function<void()> quit, eng::UrlOpener& urls,
                                                 const FrameworkOptions& options) {
    auto kit = std::make_unique<ServiceKit>();
    eng::Services& s = kit->services();
    s.audio = &kit->Own(std::make_unique<eng::SdlAudioDevice>());
    // The opener is captured by reference and not owned by the kit, so it has to exist for as long
    // as this callback can be called.
    s.openUrl = [&urls](const std::string& url) { urls.Open(url); };
    s.quit = std::move(quit);
    AddDesktopFrameworkServices(*kit, options);
    return kit;
}

std::unique_ptr<ServiceKit> ServiceKits::Headless(const FrameworkOptions& options) {
    auto kit = std::make_unique<ServiceKit>();
    eng::Services& s = kit->services();
    s.audio = &kit->Own(std::make_unique<eng::SilentAudioDevice>());
    s.quit = [] { eng::Log::Info("Application quit requested"); };
    AddSimulatedFrameworkServices(*kit, options);
    // Recorded, never handed to a browser.
    OpenedUrls& opened = kit->Own(std::make_unique<OpenedUrls>());
    // The kit has an outside only after AddSimulatedFrameworkServices has run, so this line cannot
    // move above that call.
    kit->outside()->openedUrls = &opened;
    // Capturing a reference is enough because the kit owns the record and keeps it at the same
    // heap address for its whole life.
    s.openUrl = [&opened](const std::string& url) {
        eng::Log::Info("Open URL: " + url);
        opened.Record(url);
    };
    return kit;
}

std::unique_ptr<ServiceKit> ServiceKits::Screenshot(std::function<void()> quit,
                                                    const FrameworkOptions& options) {
    auto kit = std::make_unique<ServiceKit>();
    eng::Services& s = kit->services();
    s.audio = &kit->Own(std::make_unique<eng::SilentAudioDevice>());
    // An empty function instead of an unset one, so that calling openUrl still works and simply
    // does nothing.
    s.openUrl = [](const std::string&) {};
    s.quit = std::move(quit);
    AddSimulatedFrameworkServices(*kit, options);
    return kit;
}

std::unique_ptr<ServiceKit> ServiceKits::Tests(eng::Services given) {
    return std::make_unique<ServiceKit>(std::move(given));
}

// Services are added in the order they depend on each other (a service that uses another
// comes after it); the kit stops and detaches them in the reverse order.
void ServiceKits::AddDesktopFrameworkServices(ServiceKit& kit, const FrameworkOptions& options) {
    eng::Services& s = kit.services();
    // Set before NamedServer is called below, which reads services().http to decide whether it can
    // share this client.
    s.http = &kit.Own(std::make_unique<eng::CurlHttpClient>());
    s.reachability = &kit.Own(std::make_unique<eng::InterfaceReachability>());
    eng::DeviceValues device = eng::DeviceProbe::ThisMachine();
    // The probed values go in as the base and the file's result replaces them, so the probe has to
    // come first.
    if (!options.deviceFile.empty())
        device = eng::DeviceFile::Apply(options.deviceFile, device);
    s.device = &kit.Own(std::make_unique<eng::DeviceInfo>(device));
    s.installedApps = &kit.Own(std::make_unique<eng::XdgInstalledApps>());
    eng::RemoteConfigServer* server = NamedServer(kit, options);
    if (!server) {
        server =
            &kit.Own(std::make_unique<eng::FileConfigServer>(eng::FileConfigServer::DefaultPath()));
    }
    s.remoteConfig = &kit.Own(std::make_unique<eng::RemoteConfig>(*server));
    AddAdNetwork(kit);
    AddAnalytics(kit, options);
}

void ServiceKits::AddSimulatedFrameworkServices(ServiceKit& kit, const FrameworkOptions& options) {
    eng::Services& s = kit.services();
    // Owned before everything that points into it, so it is destroyed after the HTTP client, the
    // scripted server and the other services that hold references to its members.
    SimulatedOutside& outside = kit.Own(std::make_unique<SimulatedOutside>());
    kit.SetOutside(&outside);
    s.http = &kit.Own(std::make_unique<eng::SimulatedHttpClient>(outside.internet));
    // A member of the outside, so it is not given to Own separately; the kit already keeps it
    // alive through the outside itself.
    s.reachability = &outside.network;
    eng::DeviceValues device = eng::DeviceInfo::HeadlessDefaults();
    if (!options.deviceFile.empty())
        device = eng::DeviceFile::Apply(options.deviceFile, device);
    // The same object is reachable both ways, so a change made through the outside is what the
    // game sees through its services.
    s.device = outside.device = &kit.Own(std::make_unique<eng::DeviceInfo>(device));
    s.installedApps = &outside.installedApps;
    eng::RemoteConfigServer* server = NamedServer(kit, options);
    // The scripted server is only the fallback. When the options name a server, the script in
    // outside.remote is not connected to anything here.
    if (!server)
        server = &kit.Own(std::make_unique<eng::ScriptedConfigServer>(outside.remote));
    s.remoteConfig = &kit.Own(std::make_unique<eng::RemoteConfig>(*server));
    outside.adNetwork = &AddAdNetwork(kit);
    AddAnalytics(kit, options);
}

void ServiceKits::AddAnalytics(ServiceKit& kit, const FrameworkOptions& options) {
    AnalyticsServices::Options analytics;
    analytics.eventFolder = options.eventFolder;
    analytics.uploadUrl = options.analyticsUpload;
    analytics.uploadToWarehouse = options.analyticsUploadToWarehouse;
    analytics.uploadTimeoutSeconds = options.analyticsUploadTimeout;
    analytics.keepInMemory = options.keepEvents;
    // Owned last by both framework routines, which makes it one of the first services to be
    // stopped and destroyed.
    kit.SetAnalytics(&kit.Own(std::make_unique<AnalyticsServices>(analytics)));
}

// The simulated ad network, set up by the settings file under data/ (the built-in set-up,
// which that file also describes, for a data folder without one).
eng::adnet::SimulatedAdNetwork& ServiceKits::AddAdNetwork(ServiceKit& kit) {
    const std::string file = eng::adnet::AdNetworkSettings::DefaultPath();
    // The file is looked up once, when the kit is built, so a relaunch on the same kit keeps the
    // network created here.
    auto& network = kit.Own(std::make_unique<eng::adnet::SimulatedAdNetwork>(
        std::filesystem::exists(file) ? eng::adnet::AdNetworkSettings::LoadFile(file)
                                      : eng::adnet::AdNetworkSettings::Defaults()));
    // Holds a reference to the network, so it is owned after it and destroyed before it.
    kit.Own(std::make_unique<AdNetworkRun>(network));
    kit.services().adNetwork = &network;
    return network;
}

eng::RemoteConfigServer* ServiceKits::NamedServer(ServiceKit& kit,
                                                  const FrameworkOptions& options) {
    // Null tells the caller to add its own default server, which differs between the desktop and
    // the simulated kits.
    if (options.remoteConfig.empty())
        return nullptr;
    // The URL check decides how the option is read: text it does not accept as an address is taken
    // as a file path.
    if (!eng::UrlOpener::IsAllowed(options.remoteConfig))
        return &kit.Own(std::make_unique<eng::FileConfigServer>(options.remoteConfig));
    // An address is always fetched over the real network, in headless runs too.
    eng::HttpClient* http = kit.services().http;
    // The cast fails for a simulated client and also for null, and either way the kit gains a real
    // client used by this server alone. services().http stays as it was, so the game's other
    // requests still go to the simulated network.
    if (!dynamic_cast<eng::CurlHttpClient*>(http))
        http = &kit.Own(std::make_unique<eng::CurlHttpClient>());
    return &kit.Own(std::make_unique<eng::HttpConfigServer>(*http, options.remoteConfig));
}

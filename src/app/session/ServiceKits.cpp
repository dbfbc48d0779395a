#include "app/session/ServiceKits.h"

#include <string>
#include <utility>

#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"

std::unique_ptr<ServiceKit> ServiceKits::Desktop(std::function<void()> quit) {
    auto kit = std::make_unique<ServiceKit>();
    eng::Services& s = kit->services();
    s.audio = &kit->Own(std::make_unique<eng::SdlAudioDevice>());
    eng::UrlOpener& urls = kit->Own(std::make_unique<eng::UrlOpener>());
    s.openUrl = [&urls](const std::string& url) { urls.Open(url); };
    s.quit = std::move(quit);
    AddFrameworkServices(*kit);
    return kit;
}

std::unique_ptr<ServiceKit> ServiceKits::Headless() {
    auto kit = std::make_unique<ServiceKit>();
    eng::Services& s = kit->services();
    s.audio = &kit->Own(std::make_unique<eng::SilentAudioDevice>());
    s.openUrl = [](const std::string& url) { eng::Log::Info("Open URL: " + url); };
    s.quit = [] { eng::Log::Info("Application quit requested"); };
    AddFrameworkServices(*kit);
    return kit;
}

std::unique_ptr<ServiceKit> ServiceKits::Screenshot(std::function<void()> quit) {
    auto kit = std::make_unique<ServiceKit>();
    eng::Services& s = kit->services();
    s.audio = &kit->Own(std::make_unique<eng::SilentAudioDevice>());
    s.openUrl = [](const std::string&) {};
    s.quit = std::move(quit);
    AddFrameworkServices(*kit);
    return kit;
}

std::unique_ptr<ServiceKit> ServiceKits::Tests(eng::Services given) {
    return std::make_unique<ServiceKit>(std::move(given));
}

// Plugging in a service is two lines here, in the order they depend on each other (a
// service that uses another comes after it; the kit stops them in the reverse order):
//   eng::CurlHttpClient& http = kit.Own(std::make_unique<eng::CurlHttpClient>());
//   kit.services().http = &http;
// The slots, in that order: http, reachability (uses http), device, remoteConfig (uses
// http), adNetwork, analytics (one push_back per back end). A service with worker threads
// derives from eng::WorkerService; the kit then starts and stops it with every run.
void ServiceKits::AddFrameworkServices(ServiceKit& kit) {
    (void)kit;
}

#include "app/session/ServiceKits.h"

#include <string>
#include <utility>

#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"

std::unique_ptr<ServiceKit> ServiceKits::Desktop(std::function<void()> quit,
                                                 const FrameworkServices::Options& options) {
    auto kit = std::make_unique<ServiceKit>();
    eng::Services& s = kit->services();
    s.audio = &kit->Own(std::make_unique<eng::SdlAudioDevice>());
    eng::UrlOpener& urls = kit->Own(std::make_unique<eng::UrlOpener>());
    s.openUrl = [&urls](const std::string& url) { urls.Open(url); };
    s.quit = std::move(quit);
    kit->SetFramework(
        std::make_unique<FrameworkServices>(FrameworkServices::Mode::Desktop, options));
    return kit;
}

std::unique_ptr<ServiceKit> ServiceKits::Headless(const FrameworkServices::Options& options) {
    auto kit = std::make_unique<ServiceKit>();
    eng::Services& s = kit->services();
    s.audio = &kit->Own(std::make_unique<eng::SilentAudioDevice>());
    s.openUrl = [](const std::string& url) { eng::Log::Info("Open URL: " + url); };
    s.quit = [] { eng::Log::Info("Application quit requested"); };
    kit->SetFramework(
        std::make_unique<FrameworkServices>(FrameworkServices::Mode::Headless, options));
    return kit;
}

std::unique_ptr<ServiceKit> ServiceKits::Screenshot(std::function<void()> quit) {
    auto kit = std::make_unique<ServiceKit>();
    eng::Services& s = kit->services();
    s.audio = &kit->Own(std::make_unique<eng::SilentAudioDevice>());
    s.openUrl = [](const std::string&) {};
    s.quit = std::move(quit);
    kit->SetFramework(std::make_unique<FrameworkServices>(FrameworkServices::Mode::Headless,
                                                          FrameworkServices::Options{}));
    return kit;
}

std::unique_ptr<ServiceKit> ServiceKits::Tests(eng::Services given) {
    return std::make_unique<ServiceKit>(std::move(given));
}

/*
 * Builds the framework's services for headless or desktop running and lends them to one world at a
 * time. The constructor makes the parts that last across runs; BeginRun builds the clients in
 * order of dependence, from HTTP to remote configuration, and puts pointers to them in the world's
 * slots and AdServices. EndRun withdraws those pointers before destroying the clients, and also
 * runs at the start of BeginRun and in the destructor.
 */
#include "app/session/FrameworkServices.h"

#include <filesystem>
#include <stdexcept>

#include "ads/util/AdServices.h"
#include "platform/core/World.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/DeviceFile.h"
#include "platform/services/DeviceProbe.h"
#include "platform/services/FileConfigServer.h"
#include "platform/services/HttpConfigServer.h"
#include "platform/services/RemoteConfig.h"

namespace {

bool IsWebAddress(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// The file asked for, else the one under the data folder; a data folder without one (a test's
// own) gets the built-in set-up, which that file also describes.
eng::adnet::AdNetworkSettings NetworkSettings(const std::string& file) {
    // A file named explicitly is always loaded, with no fallback to the shipped one or the
    // defaults if that fails.
    if (!file.empty())
        return eng::adnet::AdNetworkSettings::LoadFile(file);
    const std::string shipped = eng::adnet::AdNetworkSettings::DefaultPath();
    if (std::filesystem::exists(shipped))
        return eng::adnet::AdNetworkSettings::LoadFile(shipped);
    return eng::adnet::AdNetworkSettings::Defaults();
}

}  // namespace

FrameworkServices::FrameworkServices(Mode mode, const Options& options)
    : mode_(mode),
      options_(options),
      device_(mode == Mode::Headless ? eng::DeviceInfo::HeadlessDefaults()
                                     : eng::DeviceProbe::ThisMachine()),
      adNetwork_(std::make_unique<eng::adnet::SimulatedAdNetwork>(
          NetworkSettings(options.adNetworkFile))) {
    // The raw pointer lets scenario lines change the reachability that reachability_ owns; on the
    // desktop it stays null.
    if (mode == Mode::Headless) {
        auto simulated = std::make_unique<eng::SimulatedReachability>();
        simulatedReachability_ = simulated.get();
        reachability_ = std::move(simulated);
    } else {
        reachability_ = std::make_unique<eng::InterfaceReachability>();
    }
    // Applied on top of the values chosen by mode, which the file's own values then override.
    if (!options.deviceFile.empty())
        device_.SetValues(eng::DeviceFile::Apply(options.deviceFile, device_.values()));
}

FrameworkServices::~FrameworkServices() {
    EndRun();
}

void FrameworkServices::BeginRun(eng::World& world, eng::PreferenceStore& prefs) {
    // Ends a run still under way, so that run's world must still be alive unless EndRun was
    // already called.
    EndRun();
    eng::MainThreadDispatcher& dispatcher = world.dispatcher();
    if (mode_ == Mode::Headless)
        http_ = std::make_unique<eng::SimulatedHttpClient>(world, internet_);
    else
        http_ = std::make_unique<eng::CurlHttpClient>(dispatcher);

    const std::string& source = options_.remoteConfig;
    // An empty source means the scripted server when headless and the default file on the desktop.
    // A web address when headless needs a separate real client, because http_ is simulated there;
    // configHttp_ owns it for as long as the server refers to it. A file path gives a file server
    // in both modes.
    if (source.empty() && mode_ == Mode::Headless)
        server_ = std::make_unique<eng::ScriptedConfigServer>(world, remoteServer_);
    else if (IsWebAddress(source) && mode_ == Mode::Headless)
        server_ = std::make_unique<eng::HttpConfigServer>(
            *(configHttp_ = std::make_unique<eng::CurlHttpClient>(dispatcher)), source);
    else if (IsWebAddress(source))
        server_ = std::make_unique<eng::HttpConfigServer>(*http_, source);
    else
        server_ = std::make_unique<eng::FileConfigServer>(
            dispatcher, source.empty() ? eng::FileConfigServer::DefaultPath() : source);
    remoteConfig_ = std::make_unique<eng::RemoteConfig>(world, prefs, *server_);
    adNetwork_->Attach(world);

    world_ = &world;
    eng::Services& s = world.services();
    s.http = http_.get();
    s.reachability = reachability_.get();
    s.device = &device_;
    s.remoteConfig = remoteConfig_.get();
    s.adNetwork = adNetwork_.get();
    AdServices::Use({http_.get(), reachability_.get(), &device_});
}

void FrameworkServices::EndRun() {
    AdServices::Clear();
    if (world_) {
        // What the world's objects may still reach while they go: nothing of this run.
        eng::Services& s = world_->services();
        // The reachability and device slots keep their pointers, since those objects belong to
        // this one and outlast the run.
        s.http = nullptr;
        s.remoteConfig = nullptr;
        world_ = nullptr;
    }
    if (adNetwork_ && adNetwork_->attached())
        adNetwork_->Detach();
    // Users go before what they use: the configuration client refers to the server, and a web
    // server refers to configHttp_ or http_.
    remoteConfig_.reset();
    server_.reset();
    configHttp_.reset();
    http_.reset();
}

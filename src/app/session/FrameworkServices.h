#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/services/DeviceInfo.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/ScriptedConfigServer.h"
#include "platform/services/SimulatedHttpClient.h"
#include "platform/services/adnetwork/SimulatedAdNetwork.h"

namespace eng {
class HttpClient;
class PreferenceStore;
class RemoteConfig;
class RemoteConfigServer;
class World;
}  // namespace eng

// The advertisement framework's services for one way of running. What stands for the world
// outside the game lives as long as this object does, across runs: the reachability, the
// device, the ad network and, headless, the scripts of the internet and of the remote server
// that scenario lines change. The clients bound to a run's world (HTTP, the remote server
// and the remote configuration client) are built when the run begins and go when it ends.
class FrameworkServices {
public:
    enum class Mode {
        Headless,  // scripted internet and remote server, the headless device
        Desktop,   // libcurl, this machine's interfaces and values, a file or URL server
    };
    struct Options {
        std::string deviceFile;     // --device: overrides the device's values
        std::string remoteConfig;   // --remote-config: a file or an http(s) address
        std::string adNetworkFile;  // the simulated network's settings; empty: data/'s
    };

    // Throws std::runtime_error naming the file and place of a malformed device or ad
    // network file.
    FrameworkServices(Mode mode, const Options& options);
    ~FrameworkServices();
    FrameworkServices(const FrameworkServices&) = delete;
    FrameworkServices& operator=(const FrameworkServices&) = delete;

    // --- Runs ------------------------------------------------------------------------------
    // Builds the run's clients on its world and fills the world's service slots.
    void BeginRun(eng::World& world, eng::PreferenceStore& prefs);
    // Drops the run's clients (their pending answers with them).
    void EndRun();

    // --- The world outside (what scenario lines set) ---------------------------------------
    eng::SimulatedReachability* simulatedReachability() { return simulatedReachability_; }
    eng::HttpScript& internet() { return internet_; }
    eng::RemoteServerScript& remoteServer() { return remoteServer_; }
    eng::DeviceInfo& device() { return device_; }
    eng::adnet::SimulatedAdNetwork& adNetwork() { return *adNetwork_; }
    eng::RemoteConfig* remoteConfig() { return remoteConfig_.get(); }

private:
    Mode mode_;
    Options options_;
    std::unique_ptr<eng::NetworkReachability> reachability_;
    eng::SimulatedReachability* simulatedReachability_ = nullptr;
    eng::HttpScript internet_;
    eng::RemoteServerScript remoteServer_;
    eng::DeviceInfo device_;
    std::unique_ptr<eng::adnet::SimulatedAdNetwork> adNetwork_;
    eng::World* world_ = nullptr;  // of the run under way
    // The run's clients, in the order they were built (dropped in the reverse order).
    std::unique_ptr<eng::HttpClient> http_;
    std::unique_ptr<eng::HttpClient> configHttp_;  // a real one for a URL server, headless
    std::unique_ptr<eng::RemoteConfigServer> server_;
    std::unique_ptr<eng::RemoteConfig> remoteConfig_;
};

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/connectivity/ConnectionResult.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class World;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace VantorInternetAvailability {

class WebsiteSettings;

// Probes whether the internet really works: one cycle fetches every site of
// "WebsiteSettingsData" side by side and answers its caller once, Working with the first
// site that answers cleanly or CannotReachWebsite after the last one failed. Lives on its own
// object of the scene that needed it; a scene load removes it and the next probe makes another.
class ConnectionManager : public eng::Component {
public:
    using Callback = std::function<void(ConnectionResult)>;
    static constexpr double kRequestTimeoutSeconds = 7.0;
    // Wait after each answer before it counts.
    static constexpr double kSettleSeconds = 2.0;

    static inline ConnectionManager* instance = nullptr;
    // The live manager, made on a new scene object "ConnectionManager" when there is none.
    static ConnectionManager& Instance(eng::World& world);

    // Probes of the current cycle that have not failed yet.
    int availableServers = 0;
    // The current cycle is finished (a site answered, or all failed).
    bool isInternetAvailable = false;

    // --- The cycle --------------------------------------------------------------------------
    void CheckConnection(Callback callback);
    // Probes one site (a timed task in real time).
    eng::Task TestURL(std::string url, Callback callback);
    // Counts one failed site; the last failure answers the caller.
    void ConnectionFailed(const Callback& callback);

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<ConnectionManager>& t);

private:
    std::vector<std::string> Sites();
    void Finish(ConnectionResult result, const Callback& callback);

    eng::Ref<WebsiteSettings> settings_;
    unsigned cycle_ = 0;  // probes of an earlier cycle are dropped
    Callback caller_;     // the running cycle's caller, until it is answered
};

}  // namespace VantorInternetAvailability

#pragma once

namespace eng {
class HttpClient;
class NetworkReachability;
class DeviceInfo;
class InstalledApps;
}  // namespace eng

// The platform services the advertisement framework reaches from its static operations (the
// internet test, the probe, the device profile). The session that builds a world hands its
// services over with Use() and takes them back with Clear() before they go; a service that
// was not handed over reads as null, which each user treats as "not available".
class AdServices {
public:
    struct Parts {
        eng::HttpClient* http = nullptr;
        eng::NetworkReachability* reachability = nullptr;
        eng::DeviceInfo* device = nullptr;
        eng::InstalledApps* installedApps = nullptr;
    };

    static void Use(const Parts& parts);
    static void Clear();

    static eng::HttpClient* Http();
    static eng::NetworkReachability* Reachability();
    static eng::DeviceInfo* Device();
    static eng::InstalledApps* InstalledApps();
};

/*
 * Keeps one process-wide set of borrowed service pointers, replaced whole by Use and nulled by
 * Clear, so getters read null outside that span.
 */
#include "ads/util/AdServices.h"

namespace {
AdServices::Parts g_parts;
}

void AdServices::Use(const Parts& parts) {
    g_parts = parts;
}
void AdServices::Clear() {
    g_parts = {};
}
eng::HttpClient* AdServices::Http() {
    return g_parts.http;
}
eng::NetworkReachability* AdServices::Reachability() {
    return g_parts.reachability;
}
eng::DeviceInfo* AdServices::Device() {
    return g_parts.device;
}
eng::InstalledApps* AdServices::InstalledApps() {
    return g_parts.installedApps;
}

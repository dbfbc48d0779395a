#pragma once

namespace VantorInternetAvailability {

// The answer of an internet probe.
enum class ConnectionResult { Working = 0, NetorkCardDisabled = 1, CannotReachWebsite = 2 };

const char* ConnectionResultName(ConnectionResult result);

}  // namespace VantorInternetAvailability

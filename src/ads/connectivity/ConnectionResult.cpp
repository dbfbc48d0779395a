/*
 * Turns a probe result into the exact spelling of its enumerator, or into an empty string for a
 * value outside the enum.
 */
#include "ads/connectivity/ConnectionResult.h"

namespace VantorInternetAvailability {

const char* ConnectionResultName(ConnectionResult result) {
    switch (result) {
        case ConnectionResult::Working:
            return "Working";
        case ConnectionResult::NetorkCardDisabled:
            return "NetorkCardDisabled";
        case ConnectionResult::CannotReachWebsite:
            return "CannotReachWebsite";
    }
    return "";
}

}  // namespace VantorInternetAvailability

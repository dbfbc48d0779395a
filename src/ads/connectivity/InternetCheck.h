#pragma once

#include "ads/connectivity/ConnectionResult.h"

namespace eng {
class World;
}

// The probe whose answer is only logged, which scene start-ups run through the advertisement
// controller's CheckMyInternet. The probe is Network::IsAvailable (ConnectionManager).
class InternetCheck {
public:
    static void CheckMyInternet(eng::World& world);
    // "Internet Available" for Working, "Internet Not Available" for anything else.
    static void OnInternetResponse(VantorInternetAvailability::ConnectionResult result);
};

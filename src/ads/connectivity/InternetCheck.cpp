/*
 * Asks Network for an internet answer and logs it as one of two lines, possibly before
 * CheckMyInternet returns, since Network can answer at once.
 */
#include "ads/connectivity/InternetCheck.h"

#include "ads/connectivity/Network.h"
#include "platform/core/Log.h"

using VantorInternetAvailability::ConnectionResult;

void InternetCheck::CheckMyInternet(eng::World& world) {
    VantorInternetAvailability::Network::IsAvailable(world, &InternetCheck::OnInternetResponse);
}

void InternetCheck::OnInternetResponse(ConnectionResult result) {
    eng::Log::Info(result == ConnectionResult::Working ? "Internet Available"
                                                       : "Internet Not Available");
}

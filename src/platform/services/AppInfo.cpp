/*
 * Returns the version text, fixed at compile time by DEALER_VERSION, and the product's name.
 */
#include "platform/services/AppInfo.h"

#ifndef DEALER_VERSION
#define DEALER_VERSION "0.0.0"
#endif

namespace eng {

std::string ApplicationVersion() {
    return DEALER_VERSION;
}
std::string ProductName() {
    return "Dealer";
}

}  // namespace eng

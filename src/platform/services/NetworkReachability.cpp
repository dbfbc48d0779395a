/*
 * Judges reachability from the system's interface list, without sending anything. One entry that
 * passes CountsAsUp is enough, and a list that cannot be read counts as not reachable.
 */
#include "platform/services/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace eng {

bool InterfaceReachability::CountsAsUp(unsigned int flags, int family) {
    if (flags & IFF_LOOPBACK)
        return false;
    const bool running = (flags & IFF_UP) && (flags & IFF_RUNNING);
    return running && (family == AF_INET || family == AF_INET6);
}

Reachability InterfaceReachability::Current() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return Reachability::NotReachable;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // An entry may have no address, so the pointer is tested before its family is read.
        up = a->ifa_addr && CountsAsUp(a->ifa_flags, a->ifa_addr->sa_family);
    }
    freeifaddrs(list);
    return up ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
}

}  // namespace eng

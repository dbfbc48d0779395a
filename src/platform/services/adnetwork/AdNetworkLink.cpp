/*
 * Passes the object's destruction on to the engine, unless the engine has gone first.
 */
#include "platform/services/adnetwork/AdNetworkLink.h"

#include "platform/services/adnetwork/AdNetworkEngine.h"

namespace eng::adnet {

void AdNetworkLink::OnDestroy() {
    if (auto engine = engine_.lock())
        engine->WorldGone(attachment_);
}

}  // namespace eng::adnet

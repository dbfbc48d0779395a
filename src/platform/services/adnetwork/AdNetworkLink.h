#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace eng::adnet {

class AdNetworkEngine;

// Ties the simulated network to one attachment to a world: it sits on an object that survives
// scene loads and, when the world ends, tells the network to let that attachment go (a later
// attachment to the same world is not touched).
class AdNetworkLink : public Component {
public:
    AdNetworkLink(std::weak_ptr<AdNetworkEngine> engine, int attachment)
        : engine_(std::move(engine)), attachment_(attachment) {}
    void OnDestroy() override;

private:
    std::weak_ptr<AdNetworkEngine> engine_;
    int attachment_;
};

}  // namespace eng::adnet

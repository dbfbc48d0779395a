#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace eng::adnet {

class AdNetworkEngine;

// Ties the simulated network to one world: it sits on a hidden-from-play object that survives
// scene loads and, when the world ends, tells the network to let the world go.
class AdNetworkLink : public Component {
public:
    explicit AdNetworkLink(std::weak_ptr<AdNetworkEngine> engine) : engine_(std::move(engine)) {}
    void OnDestroy() override;

private:
    std::weak_ptr<AdNetworkEngine> engine_;
};

}  // namespace eng::adnet

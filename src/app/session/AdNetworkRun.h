#pragma once

#include "platform/services/RunService.h"
#include "platform/services/adnetwork/SimulatedAdNetwork.h"

// Attaches the simulated ad network to each run's world and detaches it when the run ends,
// so the kit starts a fresh client with every run as it does its other run services.
class AdNetworkRun : public eng::RunService {
public:
    explicit AdNetworkRun(eng::adnet::SimulatedAdNetwork& network) : network_(network) {}

    void Attach(eng::World& world) override { network_.Attach(world); }
    void Detach() override {
        if (network_.attached())
            network_.Detach();
    }

private:
    eng::adnet::SimulatedAdNetwork& network_;
};

#pragma once

#include "platform/services/adnetwork/AppOpenAd.h"
#include "platform/services/adnetwork/SimulatedFullScreen.h"

namespace eng::adnet {

// The simulated network's app-open ad, made by a load that has filled.
class SimulatedAppOpenAd : public SimulatedFullScreen<AppOpenAd> {
public:
    SimulatedAppOpenAd(std::weak_ptr<AdNetworkEngine> engine, std::string adUnitId)
        : SimulatedFullScreen(std::move(engine), AdKind::AppOpen, std::move(adUnitId)) {}

    void Show() override { ad().Show(); }
};

}  // namespace eng::adnet

/*
 * Turns the interstitial interface's load and show calls into calls on the shared ad object; the
 * request's contents are ignored, while callbacks and release come from the full-screen base.
 */
#pragma once

#include "platform/services/adnetwork/InterstitialAd.h"
#include "platform/services/adnetwork/SimulatedFullScreen.h"

namespace eng::adnet {

// The simulated network's interstitial.
class SimulatedInterstitialAd : public SimulatedFullScreen<InterstitialAd> {
public:
    SimulatedInterstitialAd(std::weak_ptr<AdNetworkEngine> engine, std::string adUnitId)
        : SimulatedFullScreen(std::move(engine), AdKind::Interstitial, std::move(adUnitId)) {}

    void LoadAd(const AdRequest& /*request*/) override { ad().Load(); }
    void Show() override { ad().Show(); }
};

}  // namespace eng::adnet

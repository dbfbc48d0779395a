#pragma once

#include <memory>
#include <string>

#include "platform/services/adnetwork/FullScreenAd.h"
#include "platform/services/adnetwork/SimulatedAd.h"

namespace eng::adnet {

// What the simulated full-screen handles share: the ad object behind the interface, which
// raises the interface's own callback lists, and the queries and release every full-screen
// format has. Letting the handle go destroys the ad. The handles (SimulatedInterstitialAd,
// SimulatedRewardedAd, ...) only forward: loading, showing and every callback is SimulatedAd.
template <class Interface>
class SimulatedFullScreen : public Interface {
public:
    SimulatedFullScreen(std::weak_ptr<AdNetworkEngine> engine, AdKind kind, std::string adUnitId,
                        AdEvent<const Reward&> earned = {})
        : ad_(std::make_shared<SimulatedAd>(std::move(engine), kind, std::move(adUnitId),
                                            EventsOf(*this, std::move(earned)))) {}
    ~SimulatedFullScreen() override { ad_->Destroy(); }
    SimulatedFullScreen(const SimulatedFullScreen&) = delete;
    SimulatedFullScreen& operator=(const SimulatedFullScreen&) = delete;

    bool CanShowAd() const override { return ad_->CanShow(); }
    void Destroy() override { ad_->Destroy(); }
    ResponseInfo GetResponseInfo() const override { return ad_->Response(); }
    SimulatedAd& ad() const { return *ad_; }

private:
    static SimulatedAd::Events EventsOf(Interface& self, AdEvent<const Reward&> earned) {
        SimulatedAd::Events e;
        if constexpr (requires { self.OnAdLoaded; }) {
            e.loaded = self.OnAdLoaded;
            e.failedToLoad = self.OnAdFailedToLoad;
        }
        if constexpr (requires { self.OnUserEarnedReward; })
            earned = self.OnUserEarnedReward;
        e.opened = self.OnAdFullScreenContentOpened;
        e.failedToShow = self.OnAdFullScreenContentFailed;
        e.closed = self.OnAdFullScreenContentClosed;
        e.paid = self.OnAdPaid;
        e.earned = std::move(earned);
        return e;
    }

    std::shared_ptr<SimulatedAd> ad_;
};

}  // namespace eng::adnet

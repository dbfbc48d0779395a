/*
 * Ties a banner handle to its ad object: the handle's callback lists go into the ad's event set,
 * and size and position are set before the constructor returns, so ahead of every load.
 */
#include "platform/services/adnetwork/SimulatedBannerView.h"

namespace eng::adnet {

SimulatedBannerView::SimulatedBannerView(std::weak_ptr<AdNetworkEngine> engine,
                                         std::string adUnitId, const AdSize& onScreen,
                                         AdPosition position, Vec2 pixels) {
    SimulatedAd::Events e;
    e.loaded = OnAdLoaded;
    e.failedToLoad = OnAdFailedToLoad;
    e.opened = OnAdOpening;
    e.paid = OnAdPaid;
    ad_ = std::make_shared<SimulatedAd>(std::move(engine), AdKind::Banner, std::move(adUnitId),
                                        std::move(e));
    ad_->SetBanner(onScreen, position, pixels);
}

}  // namespace eng::adnet

#pragma once

#include <memory>
#include <string>

#include "platform/services/adnetwork/BannerView.h"
#include "platform/services/adnetwork/SimulatedAd.h"

namespace eng::adnet {

// The simulated network's banner view: shown once loaded unless hidden, drawn as
// "TestBanner", "TestAdaptiveBanner" or "TestNativeBanner". Letting it go destroys it. Only
// forwards: the view's loading, showing and callbacks are SimulatedAd's.
class SimulatedBannerView : public BannerView {
public:
    SimulatedBannerView(std::weak_ptr<AdNetworkEngine> engine, std::string adUnitId,
                        const AdSize& onScreen, AdPosition position, Vec2 pixels);
    ~SimulatedBannerView() override { ad_->Destroy(); }
    SimulatedBannerView(const SimulatedBannerView&) = delete;
    SimulatedBannerView& operator=(const SimulatedBannerView&) = delete;

    void LoadAd(const AdRequest& /*request*/) override { ad_->Load(); }
    void Show() override { ad_->Show(); }
    void Hide() override { ad_->Hide(); }
    void Destroy() override { ad_->Destroy(); }
    // With its full width and height resolved on the screen.
    AdSize GetAdSize() const override { return ad_->bannerSize(); }
    AdPosition GetPosition() const override { return ad_->bannerPosition(); }
    float GetWidthInPixels() const override { return ad_->pixels().x; }
    float GetHeightInPixels() const override { return ad_->pixels().y; }
    ResponseInfo GetResponseInfo() const override { return ad_->Response(); }
    SimulatedAd& ad() const { return *ad_; }

private:
    std::shared_ptr<SimulatedAd> ad_;
};

}  // namespace eng::adnet

#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/services/adnetwork/AdEvent.h"
#include "platform/services/adnetwork/AdFormat.h"
#include "platform/services/adnetwork/AdNetworkSettings.h"
#include "platform/services/adnetwork/AdScheduler.h"
#include "platform/services/adnetwork/AdSize.h"
#include "platform/services/adnetwork/AdTypes.h"

namespace eng {
class GameObject;
}

namespace eng::adnet {

class AdNetworkEngine;

// The client call an ad object came from: what it can serve.
enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
// The kind of call that loads a unit of this format.
AdKind KindOf(AdFormat format);

// How the network answers one load: the format it counts under and either the behaviour of
// the ad that fills or the error.
struct LoadPlan {
    AdFormat format = AdFormat::Banner;
    double latencySeconds = 0.0;
    bool fills = false;
    AdUnitBehaviour behaviour;
    AdError error;
};

// One ad object of the simulated network, shared by the handle the game holds and the
// network's pending work: its load, its show on screen and its callbacks. Its operations may
// be called from any thread; whatever changes the world runs on the main thread.
class SimulatedAd : public std::enable_shared_from_this<SimulatedAd> {
public:
    // Copies of the handle's callback lists (copies share their handlers).
    struct Events {
        AdEvent<> loaded;
        AdEvent<const AdError&> failedToLoad;
        AdEvent<> opened;
        AdEvent<const AdError&> failedToShow;
        AdEvent<> closed;
        AdEvent<const AdValue&> paid;
        AdEvent<const Reward&> earned;
    };

    SimulatedAd(std::weak_ptr<AdNetworkEngine> engine, AdKind kind, std::string adUnitId,
                Events events);

    // --- Banners: set once at creation ------------------------------------------------------
    void SetBanner(const AdSize& sizeOnScreen, AdPosition position, Vec2 pixels);
    AdSize bannerSize() const { return size_; }
    AdPosition bannerPosition() const { return position_; }
    Vec2 pixels() const { return pixels_; }

    // --- Any thread ------------------------------------------------------------------------
    // Asks the network for an ad; the answer comes after the unit's latency.
    void Load();
    // An object created by a load that has already filled.
    void SetLoaded(const LoadPlan& plan);
    // Full screen: puts the ad on screen. Banners: shows the view.
    void Show();
    // Banners: hides the view.
    void Hide();
    void Destroy();
    bool CanShow() const;
    bool destroyed() const;
    ResponseInfo Response() const;
    AdKind kind() const { return kind_; }

    // --- Main thread ------------------------------------------------------------------------
    void UpdateTimer(double now);
    bool showing() const;

private:
    using Deliveries = std::vector<AdScheduler::Delivery>;

    Deliveries FinishLoad(std::uint64_t loadId, const LoadPlan& plan);
    Deliveries Present();
    Deliveries ShowBanner();
    Deliveries BannerImpression();
    Deliveries Earn(std::uint64_t showId);
    void Close();
    void TapBanner();
    void RemoveView();
    bool rewardedKind() const;
    std::string Caption() const;
    AdFormat CurrentFormat() const;
    // Records the callback in the network's activity of the format.
    void Note(AdFormat format, std::string callback) const;

    const std::weak_ptr<AdNetworkEngine> engine_;
    const AdKind kind_;
    const std::string unitId_;
    const Events events_;
    AdSize size_ = AdSize::Banner();
    AdPosition position_ = AdPosition::Bottom;
    Vec2 pixels_;

    mutable std::mutex mutex_;
    AdFormat format_ = AdFormat::Banner;
    std::uint64_t loadId_ = 0;
    std::uint64_t showId_ = 0;
    bool loaded_ = false;  // holds a loaded ad not yet shown (banners: the ad on view)
    bool used_ = false;    // its last loaded ad has been shown
    bool showing_ = false;
    bool visible_ = true;  // banners: not hidden
    bool impression_ = false;
    bool destroyed_ = false;
    AdUnitBehaviour behaviour_;
    ResponseInfo response_;

    // Main thread only.
    Ref<GameObject> view_;
    double rewardAt_ = 0.0;
    bool rewardEarned_ = false;
};

}  // namespace eng::adnet

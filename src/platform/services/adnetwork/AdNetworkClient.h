#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/adnetwork/AdSize.h"
#include "platform/services/adnetwork/AdTypes.h"
#include "platform/services/adnetwork/AppOpenAd.h"
#include "platform/services/adnetwork/BannerView.h"
#include "platform/services/adnetwork/InterstitialAd.h"
#include "platform/services/adnetwork/RewardedAd.h"
#include "platform/services/adnetwork/RewardedInterstitialAd.h"

namespace eng::adnet {

// The client of the advertisement network as the game sees it: initialisation, the global
// request configuration and the factories and loads of every ad format.
//
// Threads: every operation here and on the ad objects may be called from any thread.
// Completions and callbacks are delivered on the network's worker thread, never inside the
// call that caused them; a handler that touches game state hands its work to the main
// thread. Loads asked for before the initialisation has answered are served as usual.
class AdNetworkClient {
public:
    using InitializationCallback = std::function<void(const InitializationStatus&)>;
    // Exactly one of the ad and the error is set.
    using RewardedInterstitialLoadCallback =
        std::function<void(std::unique_ptr<RewardedInterstitialAd>, std::optional<AdError>)>;
    using AppOpenLoadCallback =
        std::function<void(std::unique_ptr<AppOpenAd>, std::optional<AdError>)>;

    virtual ~AdNetworkClient() = default;

    // --- Start-up ------------------------------------------------------------------------
    // Starts the network; the completion gets every adapter's state. Each call is answered.
    virtual void Initialize(InitializationCallback onComplete) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual RequestConfiguration GetRequestConfiguration() const = 0;

    // --- Ad objects ------------------------------------------------------------------------
    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId,
                                                         const AdSize& size,
                                                         AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    // Loads that hand the loaded object to their completion.
    virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                            RewardedInterstitialLoadCallback onLoaded) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                               const AdRequest& request, AppOpenLoadCallback onLoaded) = 0;
};

}  // namespace eng::adnet

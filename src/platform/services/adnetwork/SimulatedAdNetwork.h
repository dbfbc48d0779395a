#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/services/adnetwork/AdActivity.h"
#include "platform/services/adnetwork/AdFormat.h"
#include "platform/services/adnetwork/AdNetworkClient.h"
#include "platform/services/adnetwork/AdNetworkSettings.h"

namespace eng {
class World;
}

namespace eng::adnet {

class AdNetworkEngine;

// The advertisement network of desktop and headless runs. It serves test ads by the rules of
// its settings, shows them as objects of the world ("TestAd" with its close button
// "TestAdClose" and, for rewarded kinds, the count-down "TestAdTimer"; banners "TestBanner",
// "TestAdaptiveBanner", "TestNativeBanner"), and answers from a worker thread of its own.
//
// Time: every delay is real time of the attached world's clock. At the start of each frame
// the network hands the callbacks due by that frame's time to its worker and waits until the
// worker has delivered them, so a run on the virtual clock is the same every time, however the
// worker thread is scheduled. The wait is for the hand-over only: loads and their latencies
// never hold a frame up. A full-screen ad covers the game as a phone's ad screen does: the game
// loses its focus the frame after the ad goes on screen and regains it the frame after its
// closed callback (the settings can turn this off).
//
// Where the work is: this class is the client's face and forwards to its AdNetworkEngine. A
// load's answer (fill or error, latency, the format counted) is the engine's load plan
// (AdNetworkEngine::Plan, from the settings and the scenario overrides), its timeline and
// worker are the engine's AdScheduler and its DeliveryWorker, and what an ad object does once
// loaded (show, close, reward, paid) is SimulatedAd.
//
// Use: construct it with its settings, Attach it to each new world (a run of the game), and
// pass it to the game as its AdNetworkClient. It outlives worlds: the settings and the
// scenario overrides hold across runs; each Attach starts a fresh client (not initialised, no
// pending answers, counters at 0), as a new process would.
class SimulatedAdNetwork : public AdNetworkClient {
public:
    explicit SimulatedAdNetwork(AdNetworkSettings settings = AdNetworkSettings::Defaults());
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // --- The world it shows in (main thread) ----------------------------------------------
    // Starts a run in the world; the network detaches by itself when the world ends.
    void Attach(World& world);
    void Detach();
    bool attached() const;

    // --- Behaviour by format (scenario lines; they win over the settings file) -------------
    void SetFill(AdFormat format, bool fills);
    void SetLatency(AdFormat format, double seconds);
    void SetShowFails(AdFormat format, bool fails);
    void SetPaid(AdFormat format, const AdValue& value);
    // How a load of this unit and format is answered now.
    std::optional<AdUnitBehaviour> BehaviourFor(const std::string& adUnitId, AdFormat format) const;

    // --- What happened in this run ---------------------------------------------------------
    int RequestCount(AdFormat format) const;     // loads asked for
    int ShowCount(AdFormat format) const;        // ads put on screen (banners: impressions)
    AdActivity Activity(AdFormat format) const;  // counts, last load and callback, on screen
    bool initialized() const;                    // the initialisation has answered
    int InitializeCalls() const;

    const AdNetworkSettings& settings() const;

    // --- AdNetworkClient -----------------------------------------------------------------
    void Initialize(InitializationCallback onComplete) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    RequestConfiguration GetRequestConfiguration() const override;
    std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, const AdSize& size,
                                                 AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    RewardedInterstitialLoadCallback onLoaded) override;
    void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                       const AdRequest& request, AppOpenLoadCallback onLoaded) override;

private:
    std::shared_ptr<AdNetworkEngine> engine_;
};

}  // namespace eng::adnet

/*
 * Fronts the simulated network: settings, counters and initialisation are passed straight to one
 * shared engine. Ads reach the game in two ways. Banners, interstitials and rewarded ads are
 * created first and loaded through their own object, while rewarded interstitials and app-open ads
 * exist only once a load has filled and are handed to its completion callback. Steps queued for
 * those hand-over loads hold the engine weakly, so they do not prolong its life.
 */
#include "platform/services/adnetwork/SimulatedAdNetwork.h"

#include "platform/services/adnetwork/AdNetworkEngine.h"
#include "platform/services/adnetwork/SimulatedAppOpenAd.h"
#include "platform/services/adnetwork/SimulatedBannerView.h"
#include "platform/services/adnetwork/SimulatedInterstitialAd.h"
#include "platform/services/adnetwork/SimulatedRewardedAd.h"
#include "platform/services/adnetwork/SimulatedRewardedInterstitialAd.h"

namespace eng::adnet {
namespace {

// A load that hands its object to the completion: the object is made on the main thread
// when the load fills and handed over on the worker.
template <class Handle, class Interface>
void LoadAndHandOver(const std::shared_ptr<AdNetworkEngine>& engine, const std::string& adUnitId,
                     AdKind kind,
                     std::function<void(std::unique_ptr<Interface>, std::optional<AdError>)> done) {
    // The outcome is fixed when the call is made, and the queued step works from this copy. These
    // kinds are never adaptive, hence the false.
    const LoadPlan plan = engine->Plan(adUnitId, kind, false);
    engine->CountRequest(plan.format);
    engine->After(plan.latencySeconds, [weak = std::weak_ptr(engine), adUnitId, plan, done] {
        std::vector<AdScheduler::Delivery> out;
        if (auto engine = weak.lock())
            engine->NoteCallback(plan.format,
                                 plan.fills ? "loaded" : "failed to load: " + plan.error.message);
        // Without a completion callback the request and its outcome are still recorded, but no
        // object is made.
        if (!done)
            return out;
        if (!plan.fills) {
            // The callback gets either a null object with an error, or an object with no error,
            // never both.
            out.push_back([done, error = plan.error] { done(nullptr, error); });
            return out;
        }
        // A unique_ptr cannot be copied, but a callable kept in a std::function must be copyable;
        // the shared_ptr around it lets the delivery capture the new ad.
        auto handle =
            std::make_shared<std::unique_ptr<Interface>>(std::make_unique<Handle>(weak, adUnitId));
        // The interface does not expose the underlying ad, so the handle is cast back to its
        // concrete type. The state is set before the delivery is queued, so the ad is already
        // loaded when the game receives it.
        static_cast<Handle&>(**handle).ad().SetLoaded(plan);
        // Moves the ad out of the shared holder, so this delivery can hand it over only once; a
        // second run would pass null.
        out.push_back([done, handle] { done(std::move(*handle), std::nullopt); });
        return out;
    });
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings)
    : engine_(std::make_shared<AdNetworkEngine>(std::move(settings))) {}

// Detaches explicitly because others may still share the engine when this object goes. This can
// follow an earlier Detach call, so the engine's Detach has to accept being called twice.
SimulatedAdNetwork::~SimulatedAdNetwork() {
    engine_->Detach();
}

void SimulatedAdNetwork::Attach(World& world) {
    engine_->Attach(world);
}

void SimulatedAdNetwork::Detach() {
    engine_->Detach();
}

bool SimulatedAdNetwork::attached() const {
    return engine_->attached();
}

void SimulatedAdNetwork::SetFill(AdFormat format, bool fills) {
    engine_->SetFill(format, fills);
}

void SimulatedAdNetwork::SetLatency(AdFormat format, double seconds) {
    engine_->SetLatency(format, seconds);
}

void SimulatedAdNetwork::SetShowFails(AdFormat format, bool fails) {
    engine_->SetShowFails(format, fails);
}

void SimulatedAdNetwork::SetPaid(AdFormat format, const AdValue& value) {
    engine_->SetPaid(format, value);
}

// Tells how a unit would behave without counting a request. The result is empty for a unit id
// missing from the settings and for a unit that does not serve the format asked about.
std::optional<AdUnitBehaviour> SimulatedAdNetwork::BehaviourFor(const std::string& adUnitId,
                                                                AdFormat format) const {
    const AdUnitSetting* unit = engine_->settings().Find(adUnitId);
    if (!unit)
        return std::nullopt;
    // The kind comes from the unit's own format; the format asked about only decides whether the
    // load is planned as adaptive. For a banner unit asked about Adaptive, the plan is made for an
    // adaptive banner, and the check below accepts it only if the plan also counts as Adaptive.
    const LoadPlan plan =
        engine_->Plan(adUnitId, KindOf(unit->format), format == AdFormat::Adaptive);
    if (plan.format != format)
        return std::nullopt;
    return plan.behaviour;
}

int SimulatedAdNetwork::RequestCount(AdFormat format) const {
    return engine_->RequestCount(format);
}

int SimulatedAdNetwork::ShowCount(AdFormat format) const {
    return engine_->ShowCount(format);
}

AdActivity SimulatedAdNetwork::Activity(AdFormat format) const {
    return engine_->Activity(format);
}

bool SimulatedAdNetwork::initialized() const {
    return engine_->initialized();
}

int SimulatedAdNetwork::InitializeCalls() const {
    return engine_->initializeCalls();
}

const AdNetworkSettings& SimulatedAdNetwork::settings() const {
    return engine_->settings();
}

void SimulatedAdNetwork::Initialize(InitializationCallback onComplete) {
    engine_->Initialize(std::move(onComplete));
}

void SimulatedAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
    engine_->SetRequestConfiguration(configuration);
}

RequestConfiguration SimulatedAdNetwork::GetRequestConfiguration() const {
    return engine_->requestConfiguration();
}

std::unique_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string& adUnitId,
                                                                 const AdSize& size,
                                                                 AdPosition position) {
    // The size is resolved for the screen at creation, before any load, so the view can report its
    // size at once. Pixels receives both the requested and the resolved size.
    const AdSize onScreen = engine_->SizeOnScreen(size);
    return std::make_unique<SimulatedBannerView>(engine_, adUnitId, onScreen, position,
                                                 engine_->Pixels(size, onScreen));
}

std::unique_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitialAd(
    const std::string& adUnitId) {
    return std::make_unique<SimulatedInterstitialAd>(engine_, adUnitId);
}

std::unique_ptr<RewardedAd> SimulatedAdNetwork::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_unique<SimulatedRewardedAd>(engine_, adUnitId);
}

// The request is ignored because AdRequest holds no data. The caller gets no handle to the pending
// load and hears of it only through onLoaded.
void SimulatedAdNetwork::LoadRewardedInterstitialAd(const std::string& adUnitId,
                                                    const AdRequest& /*request*/,
                                                    RewardedInterstitialLoadCallback onLoaded) {
    LoadAndHandOver<SimulatedRewardedInterstitialAd, RewardedInterstitialAd>(
        engine_, adUnitId, AdKind::RewardedInterstitial, std::move(onLoaded));
}

// The orientation has no effect here: portrait and landscape calls lead to the same load.
void SimulatedAdNetwork::LoadAppOpenAd(const std::string& adUnitId,
                                       ScreenOrientation /*orientation*/,
                                       const AdRequest& /*request*/, AppOpenLoadCallback onLoaded) {
    LoadAndHandOver<SimulatedAppOpenAd, AppOpenAd>(engine_, adUnitId, AdKind::AppOpen,
                                                   std::move(onLoaded));
}

}  // namespace eng::adnet

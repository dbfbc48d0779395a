/*
 * Runs the simulated ad network in one attached world at a time. Attach hooks the start of each
 * frame and creates the views and a link object; OnFrame then drives the scheduler, where delayed
 * steps wait, and updates the timers of showing ads. Plan decides how a load ends from the unit's
 * settings and the overrides for its format. Activity counts stay readable after Detach and are
 * reset by the next Attach. The mutex guards the world pointer, configuration, overrides and
 * activity, while the views and the showing list are used without it.
 */
#include "platform/services/adnetwork/AdNetworkEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/services/adnetwork/AdNetworkLink.h"

namespace eng::adnet {
namespace {

// What a call of this kind counts under when its unit tells nothing.
AdFormat FormatOfCall(AdKind kind, bool adaptive) {
    switch (kind) {
        case AdKind::Banner:
            return adaptive ? AdFormat::Adaptive : AdFormat::Banner;
        // The call alone cannot tell a static unit from an interstitial one, so both count here.
        case AdKind::Interstitial:
            return AdFormat::Interstitial;
        case AdKind::Rewarded:
            return AdFormat::Rewarded;
        case AdKind::RewardedInterstitial:
            return AdFormat::RewardedInterstitial;
        // Leaves the switch for the final return, which also serves a value outside the
        // enumeration.
        case AdKind::AppOpen:
            break;
    }
    return AdFormat::AppOpen;
}

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::RewardedInterstitial:
            return "rewarded interstitial";
        case AdKind::AppOpen:
            break;
    }
    return "app-open";
}

}  // namespace

AdNetworkEngine::AdNetworkEngine(AdNetworkSettings settings) : settings_(std::move(settings)) {}

AdNetworkEngine::~AdNetworkEngine() {
    // The frame hook holds a bare `this`, so it must be off the world before the engine is gone.
    Detach();
}

// ---------------------------------------------------------------------------------------
// World

void AdNetworkEngine::Attach(World& world) {
    // Lets go of a former world first, so its hook and link do not stay behind. Detach takes the
    // mutex itself, so this comes before the lock.
    Detach();
    {
        std::lock_guard lock(mutex_);
        world_ = &world;
        // The link is given this number, and WorldGone ignores any other: a WorldGone(1) that
        // arrives once the number is 2 leaves the new world alone.
        ++attachment_;
        screen_ = world.screenSize();
        // The overrides are not reset with the rest, so a SetFill or SetLatency made before this
        // run still holds in it.
        activity_ = {};
        configuration_ = {};
        initialized_ = false;
        initializeCalls_ = 0;
    }
    scheduler_.Reset(world.clock().realTime);
    views_ = std::make_unique<TestAdViews>(world);
    showing_.clear();
    hookId_ = world.AddFrameStartHook([this] { OnFrame(); });
    GameObject* link = world.CreateObject("AdNetworkClient");
    world.DontDestroyOnLoad(link);
    // The engine must be owned by a shared_ptr, or weak_from_this gives the link an empty
    // reference. The reference is weak so that the link does not keep the engine alive.
    link->AddComponent<AdNetworkLink>(weak_from_this(), attachment_);
    link_ = link;
}

void AdNetworkEngine::Detach() {
    World* world = nullptr;
    {
        std::lock_guard lock(mutex_);
        // Swapping under the lock claims the world. A second Detach, or a WorldGone that follows,
        // finds null and stops, so the clean-up runs once for each attachment.
        std::swap(world, world_);
    }
    if (!world)
        return;
    world->RemoveFrameStartHook(hookId_);
    if (views_)
        views_->RemoveAll();
    if (link_)
        world->Destroy(link_.get());
    link_ = nullptr;
    views_.reset();
    showing_.clear();
    scheduler_.Reset();
}

void AdNetworkEngine::WorldGone(int attachment) {
    World* world = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (attachment != attachment_)
            return;
        std::swap(world, world_);
    }
    if (!world)
        return;
    // The world is tearing down: its objects go with it.
    world->RemoveFrameStartHook(hookId_);
    // Unlike Detach, this neither destroys the link nor removes the views one by one.
    link_ = nullptr;
    views_.reset();
    showing_.clear();
    scheduler_.Reset();
}

bool AdNetworkEngine::attached() const {
    std::lock_guard lock(mutex_);
    return world_ != nullptr;
}

void AdNetworkEngine::OnFrame() {
    World* world = nullptr;
    {
        std::lock_guard lock(mutex_);
        world = world_;
        // Recorded every frame for ScreenPixels, which hands it to callers on other threads.
        if (world)
            screen_ = world->screenSize();
    }
    if (!world)
        return;
    const double now = world->clock().realTime;
    // Steps run before the timers, so an ad that a step adds to the showing list gets its first
    // timer update in this same frame.
    scheduler_.RunFrame(now);
    if (showing_.empty())
        return;
    // A copy, because an ad may leave showing_ while its timer is updated, which would upset a
    // loop over the list itself.
    const auto showing = showing_;
    for (const auto& weak : showing) {
        if (auto ad = weak.lock())
            ad->UpdateTimer(now);
    }
}

// ---------------------------------------------------------------------------------------
// Timeline

void AdNetworkEngine::After(double seconds, AdScheduler::Step step) {
    scheduler_.After(seconds, std::move(step));
}

void AdNetworkEngine::Deliver(std::vector<AdScheduler::Delivery> deliveries) {
    scheduler_.Deliver(std::move(deliveries));
}

// On the main thread the step runs inside this call and only its deliveries go to the scheduler;
// from another thread the step itself is queued with no delay. Without a world it is dropped.
void AdNetworkEngine::OnMainThread(AdScheduler::Step step) {
    bool onMain = false;
    {
        std::lock_guard lock(mutex_);
        if (!world_)
            return;
        onMain = world_->dispatcher().IsMainThread();
    }
    // The lock is released by now, so the step may use engine methods that take it.
    if (onMain)
        Deliver(step());
    else
        After(0.0, std::move(step));
}

// ---------------------------------------------------------------------------------------
// Behaviour and counts

LoadPlan AdNetworkEngine::Plan(const std::string& adUnitId, AdKind kind, bool adaptive) const {
    // An unknown unit, or one that serves another kind of ad, ends early with kInvalidRequest and
    // leaves behaviour, latency and fill at the plan's defaults. Only a matching unit gets its own
    // behaviour with the overrides on top.
    LoadPlan plan;
    const AdUnitSetting* unit = settings_.Find(adUnitId);
    if (!unit) {
        plan.format = FormatOfCall(kind, adaptive);
        plan.error = {AdError::kInvalidRequest,
                      "Invalid request: the network has no ad unit \"" + adUnitId + "\"."};
        return plan;
    }
    plan.format = unit->format;
    // This choice also picks the override below: a banner unit asked for with an adaptive size
    // follows SetFill(Adaptive, ...), and SetFill(Banner, ...) does not touch it.
    if (plan.format == AdFormat::Banner && adaptive)
        plan.format = AdFormat::Adaptive;
    if (KindOf(unit->format) != kind) {
        plan.error = {AdError::kInvalidRequest,
                      std::string("Invalid request: ad unit \"") + adUnitId + "\" serves " +
                          AdFormatName(unit->format) + " ads, not " + KindName(kind) + " ads."};
        return plan;
    }
    plan.behaviour = unit->behaviour;
    {
        std::lock_guard lock(mutex_);
        const Override& o = overrides_[static_cast<int>(plan.format)];
        // Each override replaces one value and leaves the others to the unit. For a unit with a
        // latency of 2, SetLatency(0.5) makes the plan wait 0.5, while SetFill(false) alone keeps
        // the 2 and ends in "No fill."
        if (o.fill)
            plan.behaviour.fill = *o.fill;
        if (o.latencySeconds)
            plan.behaviour.latencySeconds = *o.latencySeconds;
        if (o.showFails)
            plan.behaviour.showFails = *o.showFails;
        if (o.paid)
            plan.behaviour.paid = *o.paid;
    }
    plan.latencySeconds = plan.behaviour.latencySeconds;
    plan.fills = plan.behaviour.fill;
    if (!plan.fills)
        plan.error = {AdError::kNoFill, "No fill."};
    return plan;
}

void AdNetworkEngine::SetFill(AdFormat format, bool fills) {
    std::lock_guard lock(mutex_);
    overrides_[static_cast<int>(format)].fill = fills;
}

void AdNetworkEngine::SetLatency(AdFormat format, double seconds) {
    std::lock_guard lock(mutex_);
    // A negative latency is stored as 0, so -1 means no wait.
    overrides_[static_cast<int>(format)].latencySeconds = std::max(seconds, 0.0);
}

void AdNetworkEngine::SetShowFails(AdFormat format, bool fails) {
    std::lock_guard lock(mutex_);
    overrides_[static_cast<int>(format)].showFails = fails;
}

void AdNetworkEngine::SetPaid(AdFormat format, const AdValue& value) {
    std::lock_guard lock(mutex_);
    overrides_[static_cast<int>(format)].paid = value;
}

void AdNetworkEngine::CountRequest(AdFormat format) {
    const double now = Now();
    std::lock_guard lock(mutex_);
    AdActivity& a = activity_[static_cast<int>(format)];
    ++a.requests;
    a.lastRequestAt = now;
}

void AdNetworkEngine::CountShow(AdFormat format) {
    std::lock_guard lock(mutex_);
    ++activity_[static_cast<int>(format)].shows;
}

int AdNetworkEngine::RequestCount(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return activity_[static_cast<int>(format)].requests;
}

int AdNetworkEngine::ShowCount(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return activity_[static_cast<int>(format)].shows;
}

void AdNetworkEngine::NoteCallback(AdFormat format, std::string callback) {
    const double now = Now();
    std::lock_guard lock(mutex_);
    AdActivity& a = activity_[static_cast<int>(format)];
    a.lastCallback = std::move(callback);
    a.lastCallbackAt = now;
}

void AdNetworkEngine::NoteOnScreen(AdFormat format, bool onScreen) {
    std::lock_guard lock(mutex_);
    activity_[static_cast<int>(format)].onScreen = onScreen;
}

void AdNetworkEngine::NoteHidden(AdFormat format, bool hidden) {
    std::lock_guard lock(mutex_);
    activity_[static_cast<int>(format)].hidden = hidden;
}

AdActivity AdNetworkEngine::Activity(AdFormat format) const {
    // The copy is made under the lock, so its counts, callback and times belong together.
    std::lock_guard lock(mutex_);
    return activity_[static_cast<int>(format)];
}

// ---------------------------------------------------------------------------------------
// Initialisation and configuration

void AdNetworkEngine::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    double delay = 0.0;
    {
        std::lock_guard lock(mutex_);
        ++initializeCalls_;
        // Each call made before the first answer waits the full delay. With a setting of 1 second,
        // calls at 0 and 0.4 fall due at 1 and 1.4, while a call at 1.2 has no delay. Even then
        // the answer goes through the scheduler.
        delay = initialized_ ? 0.0 : settings_.initializationSeconds;
    }
    After(delay, [weak = weak_from_this(), onComplete = std::move(onComplete)] {
        std::vector<AdScheduler::Delivery> out;
        auto self = weak.lock();
        // The step may outlive the engine, and then the completion is not called.
        if (!self)
            return out;
        InitializationStatus status;
        status.adapterStatusMap = self->settings_.adapters;
        {
            std::lock_guard lock(self->mutex_);
            // Set when the answer falls due, not when it is asked for, so initialized() stays
            // false during the wait.
            self->initialized_ = true;
        }
        // The delivery runs after this step has returned, so it takes its own copies of the
        // callback and the status.
        if (onComplete)
            out.push_back([onComplete, status] { onComplete(status); });
        return out;
    });
}

bool AdNetworkEngine::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

int AdNetworkEngine::initializeCalls() const {
    std::lock_guard lock(mutex_);
    return initializeCalls_;
}

void AdNetworkEngine::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

RequestConfiguration AdNetworkEngine::requestConfiguration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

// ---------------------------------------------------------------------------------------
// Views

void AdNetworkEngine::AddShowing(const std::shared_ptr<SimulatedAd>& ad) {
    // Held weakly, so the list does not keep an ad alive once its owners let it go.
    showing_.push_back(ad);
}

// Also sweeps out entries whose ad no longer exists.
void AdNetworkEngine::RemoveShowing(const SimulatedAd* ad) {
    std::erase_if(showing_, [ad](const std::weak_ptr<SimulatedAd>& w) {
        auto s = w.lock();
        return !s || s.get() == ad;
    });
}

bool AdNetworkEngine::AnyShowing() const {
    // Entries of ads that are gone can linger until the next sweep, so a list that is not empty
    // proves nothing.
    return std::any_of(showing_.begin(), showing_.end(),
                       [](const std::weak_ptr<SimulatedAd>& w) { return !w.expired(); });
}

// On the main thread the world gives its current size; other threads get the size recorded at the
// latest frame start or, before that, by Attach.
Vec2 AdNetworkEngine::ScreenPixels() const {
    std::lock_guard lock(mutex_);
    if (world_ && world_->dispatcher().IsMainThread())
        return world_->screenSize();
    return screen_;
}

void AdNetworkEngine::AdTakesFocus() {
    if (!settings_.fullScreenTakesFocus)
        return;
    // Sent from a scheduler step, not from inside the caller. The weak reference lets a waiting
    // step pass harmlessly when the engine is gone.
    After(0.0, [weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->SendFocus(false);
        return std::vector<AdScheduler::Delivery>{};
    });
}

void AdNetworkEngine::AdGivesFocusBack() {
    if (!settings_.fullScreenTakesFocus)
        return;
    After(0.0, [weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->SendFocus(true);
        return std::vector<AdScheduler::Delivery>{};
    });
}

void AdNetworkEngine::SendFocus(bool hasFocus) {
    World* world = nullptr;
    {
        std::lock_guard lock(mutex_);
        world = world_;
    }
    // Sent with the lock released, since code that reacts to the focus change may call the engine
    // again.
    if (world)
        world->SendApplicationFocus(hasFocus);
}

AdSize AdNetworkEngine::SizeOnScreen(const AdSize& size) const {
    const Vec2 screen = ScreenPixels();
    const float ppp = TestAdViews::PixelsPerPoint(screen);
    // Turns pixels into whole points, rounded to the nearest: 1080 pixels at 3 per point are 360
    // points.
    return size.OnScreen(static_cast<int>(std::lround(screen.x / ppp)),
                         static_cast<int>(std::lround(screen.y / ppp)));
}

Vec2 AdNetworkEngine::Pixels(const AdSize& requested, const AdSize& sizeOnScreen) const {
    const Vec2 screen = ScreenPixels();
    const float ppp = TestAdViews::PixelsPerPoint(screen);
    Vec2 px{static_cast<float>(sizeOnScreen.Width()) * ppp,
            static_cast<float>(sizeOnScreen.Height()) * ppp};
    // Whole points can miss the screen's edge: 1000 pixels at 3 per point round to 333 points,
    // which is 999 pixels. A full-width request therefore takes the screen's width directly.
    if (requested.Width() == AdSize::FullWidth)
        px.x = screen.x;
    return px;
}

}  // namespace eng::adnet

/*
 * Runs the life of one simulated ad: a load is planned by the engine and finished after its
 * latency, a show creates the view, and closing or destroying takes it down. The steps the engine
 * runs return the callbacks to raise as a list of deliveries instead of raising them, so no
 * handler runs while the ad's lock is held. The flags are guarded by the mutex, while the view and
 * the reward countdown belong to the main thread and are touched without it. Load and show numbers
 * let work that was queued for an earlier load or show recognise that it is out of date.
 */
#include "platform/services/adnetwork/SimulatedAd.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/services/adnetwork/AdNetworkEngine.h"
#include "platform/time/Clock.h"

namespace eng::adnet {

// Several formats share one kind, so a kind cannot be turned back into a format: adaptive and
// native units load through the banner call, static ones through the interstitial call. App-open
// leaves the switch and takes the last return.
AdKind KindOf(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
        case AdFormat::Adaptive:
        case AdFormat::Native:
            return AdKind::Banner;
        case AdFormat::Static:
        case AdFormat::Interstitial:
            return AdKind::Interstitial;
        case AdFormat::Rewarded:
            return AdKind::Rewarded;
        case AdFormat::RewardedInterstitial:
            return AdKind::RewardedInterstitial;
        case AdFormat::AppOpen:
            break;
    }
    return AdKind::AppOpen;
}

SimulatedAd::SimulatedAd(std::weak_ptr<AdNetworkEngine> engine, AdKind kind, std::string adUnitId,
                         Events events)
    : engine_(std::move(engine)), kind_(kind), unitId_(std::move(adUnitId)), events_(events) {}

// Writes without the lock, and Load and Caption read the size without it, so this must be called
// before another thread can reach the object.
void SimulatedAd::SetBanner(const AdSize& sizeOnScreen, AdPosition position, Vec2 pixels) {
    size_ = sizeOnScreen;
    position_ = position;
    pixels_ = pixels;
}

bool SimulatedAd::rewardedKind() const {
    return kind_ == AdKind::Rewarded || kind_ == AdKind::RewardedInterstitial;
}

// Takes the lock itself, so a caller must not hold it: the mutex is not recursive. A 320 by 50
// banner reads "Test Ad 320x50"; the other kinds are named by the format of their latest load.
std::string SimulatedAd::Caption() const {
    if (kind_ == AdKind::Banner)
        return "Test Ad " + std::to_string(size_.Width()) + "x" + std::to_string(size_.Height());
    AdFormat format = AdFormat::Interstitial;
    {
        std::lock_guard lock(mutex_);
        format = format_;
    }
    switch (format) {
        case AdFormat::Static:
            return "Test Ad\nStatic interstitial";
        case AdFormat::Rewarded:
            return "Test Ad\nRewarded";
        case AdFormat::RewardedInterstitial:
            return "Test Ad\nRewarded interstitial";
        case AdFormat::AppOpen:
            return "Test Ad\nApp open";
        default:
            return "Test Ad\nInterstitial";
    }
}

// ---------------------------------------------------------------------------------------
// Loading

void SimulatedAd::Load() {
    auto engine = engine_.lock();
    if (!engine)
        return;
    // The answer is settled at request time and carried by value to FinishLoad, so a setting
    // changed during the latency does not alter this load.
    const LoadPlan plan = engine->Plan(unitId_, kind_, size_.IsAdaptive());
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_)
            return;
        format_ = plan.format;
        // The new number makes a pending load stale. If Load is called twice in a row, loadId_ is
        // 2 when the first answer arrives with 1, and FinishLoad drops it. Clearing loaded_ means
        // the previous ad can no longer be shown while the new one is on its way.
        id = ++loadId_;
        loaded_ = false;
    }
    engine->CountRequest(plan.format);
    // The shared pointer keeps this object alive until the answer comes, even if the game has let
    // go of its handle.
    engine->After(plan.latencySeconds,
                  [self = shared_from_this(), id, plan] { return self->FinishLoad(id, plan); });
}

// Puts a new object straight into the loaded state, with no request counted and no callback
// raised; the code that loaded it does both. The load number stays 0, so the response id has a
// fixed ending of 1.
void SimulatedAd::SetLoaded(const LoadPlan& plan) {
    std::lock_guard lock(mutex_);
    format_ = plan.format;
    behaviour_ = plan.behaviour;
    response_ = {"sim-" + unitId_ + "-1", plan.behaviour.adapterClassName};
    loaded_ = true;
}

SimulatedAd::Deliveries SimulatedAd::FinishLoad(std::uint64_t loadId, const LoadPlan& plan) {
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || loadId != loadId_)
            return {};
        if (plan.fills) {
            behaviour_ = plan.behaviour;
            response_ = {"sim-" + unitId_ + "-" + std::to_string(loadId),
                         plan.behaviour.adapterClassName};
            loaded_ = true;
            // A new fill is a new ad: it may be shown again, and its banner impression may be paid
            // again.
            used_ = false;
            impression_ = false;
        }
    }
    Note(plan.format, plan.fills ? "loaded" : "failed to load: " + plan.error.message);
    // A failed load leaves the behaviour and the response of the last fill in place; only loaded_
    // stays false, as Load set it.
    if (!plan.fills)
        return {[e = events_.failedToLoad, error = plan.error] { e.Raise(error); }};
    Deliveries out{[e = events_.loaded] { e.Raise(); }};
    // A banner appears as soon as it loads unless it is hidden, and its paid callback then follows
    // the loaded one in the same list. ShowBanner takes the lock, so it is called after the block
    // above has released it.
    if (kind_ == AdKind::Banner) {
        for (auto& d : ShowBanner())
            out.push_back(std::move(d));
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Showing

void SimulatedAd::Show() {
    auto engine = engine_.lock();
    if (!engine)
        return;
    if (kind_ == AdKind::Banner) {
        {
            std::lock_guard lock(mutex_);
            // Set at once rather than in the queued step, so a load that finishes in between
            // already shows the banner. If nothing has loaded yet, the queued step does nothing
            // and FinishLoad shows the view later.
            visible_ = true;
        }
        engine->OnMainThread([self = shared_from_this()] { return self->ShowBanner(); });
        return;
    }
    engine->OnMainThread([self = shared_from_this()] { return self->Present(); });
}

void SimulatedAd::Hide() {
    auto engine = engine_.lock();
    if (!engine || kind_ != AdKind::Banner)
        return;
    AdFormat format = AdFormat::Banner;
    {
        std::lock_guard lock(mutex_);
        visible_ = false;
        format = format_;
    }
    engine->NoteOnScreen(format, false);
    engine->NoteHidden(format, true);
    engine->OnMainThread([self = shared_from_this()] {
        bool visible = false;
        {
            std::lock_guard lock(self->mutex_);
            // Read again on the main thread because Show may have been called since the step was
            // queued; the view then stays active.
            visible = self->visible_;
        }
        if (self->view_ && !visible)
            self->view_->SetActive(false);
        return Deliveries{};
    });
}

// Reached from Show and from a finished load, whichever comes last: the view appears only once the
// banner is loaded, not hidden and not destroyed.
SimulatedAd::Deliveries SimulatedAd::ShowBanner() {
    auto engine = engine_.lock();
    if (!engine || !engine->views())
        return {};
    AdFormat format = AdFormat::Banner;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || !visible_ || !loaded_)
            return {};
        format = format_;
    }
    engine->NoteOnScreen(format, true);
    engine->NoteHidden(format, false);
    // The view is created once and reused by later shows and loads. Its tap handler holds the ad
    // weakly, since the ad owns the view and a strong pointer would keep both alive.
    if (!view_) {
        view_ = engine->views()->CreateBanner(format, position_, pixels_, Caption(),
                                              [weak = weak_from_this()] {
                                                  if (auto self = weak.lock())
                                                      self->TapBanner();
                                              });
    }
    view_->SetActive(true);
    return BannerImpression();
}

// Pays and counts one impression per loaded banner. Hiding and showing the same ad again returns
// no delivery, until the next fill clears impression_.
SimulatedAd::Deliveries SimulatedAd::BannerImpression() {
    AdValue paid;
    AdFormat format = AdFormat::Banner;
    {
        std::lock_guard lock(mutex_);
        if (impression_)
            return {};
        impression_ = true;
        paid = behaviour_.paid;
        format = format_;
    }
    if (auto engine = engine_.lock())
        engine->CountShow(format);
    return {[e = events_.paid, paid] { e.Raise(paid); }};
}

// A tap comes from the view and not from an engine step that could return deliveries, so the
// callback is handed to the engine directly.
void SimulatedAd::TapBanner() {
    Note(CurrentFormat(), "opened");
    if (auto engine = engine_.lock())
        engine->Deliver({[e = events_.opened] { e.Raise(); }});
}

SimulatedAd::Deliveries SimulatedAd::Present() {
    auto engine = engine_.lock();
    if (!engine || !engine->views())
        return {};
    AdError error;
    bool fails = false;
    AdUnitBehaviour behaviour;
    AdFormat format = AdFormat::Interstitial;
    std::uint64_t showId = 0;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_)
            return {};
        format = format_;
        // The order of these checks decides the error. An object that never filled is "not ready";
        // one whose ad was shown is "already used", even while its next load is pending, because
        // used_ is cleared only by a fill.
        if (showing_ || (!loaded_ && used_)) {
            error = {AdError::kAlreadyUsed, "The ad has already been shown."};
            fails = true;
        } else if (!loaded_) {
            error = {AdError::kNotReady, "The ad is not ready to be shown."};
            fails = true;
        } else if (engine->AnyShowing()) {
            // This refusal and the next leave loaded_ set, so the ad is not used up and can be
            // shown later.
            error = {AdError::kShowFailed, "Another ad is showing."};
            fails = true;
        } else if (behaviour_.showFails) {
            error = {AdError::kShowFailed, "The ad failed to show."};
            fails = true;
        } else {
            // The ad is used up before the lock is released, so a second queued show finds
            // showing_ set and fails.
            loaded_ = false;
            used_ = true;
            showing_ = true;
            showId = ++showId_;
            behaviour = behaviour_;
        }
    }
    Note(format, fails ? "failed to show: " + error.message : "opened");
    if (fails)
        return {[e = events_.failedToShow, error] { e.Raise(error); }};
    engine->NoteOnScreen(format, true);

    // Caption locks the mutex, so the view is made outside the block above. The close handler is
    // weak for the same reason as a banner's tap handler.
    view_ = engine->views()->CreateFullScreen(Caption(), rewardedKind(), [weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->Close();
    });
    engine->AddShowing(shared_from_this());
    engine->CountShow(format);
    engine->AdTakesFocus();
    if (rewardedKind()) {
        // The view and both reward fields must be set before UpdateTimer, which reads them to
        // write the first countdown text.
        rewardAt_ = engine->Now() + behaviour.rewardSeconds;
        rewardEarned_ = false;
        UpdateTimer(engine->Now());
        engine->After(behaviour.rewardSeconds,
                      [self = shared_from_this(), showId] { return self->Earn(showId); });
    }
    return {[e = events_.opened] { e.Raise(); },
            [e = events_.paid, paid = behaviour.paid] { e.Raise(paid); }};
}

SimulatedAd::Deliveries SimulatedAd::Earn(std::uint64_t showId) {
    Reward reward;
    {
        std::lock_guard lock(mutex_);
        // Closing early clears showing_, so no reward is paid. If the ad was closed, loaded and
        // shown again meanwhile, the show number differs and the old timer cannot pay for the new
        // show.
        if (!showing_ || showId != showId_ || destroyed_)
            return {};
        reward = behaviour_.reward;
    }
    // Stops UpdateTimer from writing the countdown over the text set below.
    rewardEarned_ = true;
    Note(CurrentFormat(), "earned reward");
    TestAdViews::SetTimerText(view_.get(), "Reward earned");
    return {[e = events_.earned, reward] { e.Raise(reward); }};
}

void SimulatedAd::UpdateTimer(double now) {
    if (!rewardedKind() || rewardEarned_ || !view_)
        return;
    // Rounds up to whole seconds: with the reward due at 105 and the time at 102.8, 2.2 seconds
    // are left and the text says 3. Taking off the epsilon first keeps a remainder a hair above a
    // whole second from showing one too many.
    const double left = std::max(0.0, rewardAt_ - now - Clock::kEpsilon);
    TestAdViews::SetTimerText(
        view_.get(), "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
}

void SimulatedAd::Close() {
    {
        std::lock_guard lock(mutex_);
        if (!showing_ || destroyed_)
            return;
        // Cleared before anything else, so a second close returns early and a pending Earn pays
        // nothing.
        showing_ = false;
    }
    RemoveView();
    Note(CurrentFormat(), "closed");
    if (auto engine = engine_.lock()) {
        engine->NoteOnScreen(CurrentFormat(), false);
        // The game has its focus back once the closed callback has been handed over.
        engine->After(0.0, [weak = engine_, e = events_.closed] {
            if (auto engine = weak.lock())
                engine->AdGivesFocusBack();
            // The event was copied into this step, so the closed callback is raised even if the ad
            // object is gone by now.
            return Deliveries{[e] { e.Raise(); }};
        });
    }
}

bool SimulatedAd::showing() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

// ---------------------------------------------------------------------------------------
// Release and queries

void SimulatedAd::Destroy() {
    bool wasShowing = false;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_)
            return;
        wasShowing = showing_;
        // From here on, queued loads, shows and rewards find the flag and return without
        // callbacks. The view itself is removed later, on the main thread.
        destroyed_ = true;
        loaded_ = false;
        showing_ = false;
    }
    if (auto engine = engine_.lock()) {
        if (wasShowing || kind_ == AdKind::Banner) {
            engine->NoteOnScreen(CurrentFormat(), false);
            engine->NoteHidden(CurrentFormat(), false);
        }
        // Close returns early once showing_ is cleared, so the focus has to be given back here; no
        // closed callback is raised.
        if (wasShowing)
            engine->AdGivesFocusBack();
        engine->OnMainThread([self = shared_from_this()] {
            self->RemoveView();
            return Deliveries{};
        });
    }
}

void SimulatedAd::RemoveView() {
    auto engine = engine_.lock();
    if (!engine)
        return;
    engine->RemoveShowing(this);
    if (view_ && engine->views())
        engine->views()->Remove(view_.get());
    // Cleared so that a Destroy after a Close finds no view to remove a second time.
    view_ = nullptr;
}

// Looks only at this object's own state; Present also checks for another ad on screen and for a
// configured show failure.
bool SimulatedAd::CanShow() const {
    std::lock_guard lock(mutex_);
    return loaded_ && !showing_ && !destroyed_;
}

AdFormat SimulatedAd::CurrentFormat() const {
    std::lock_guard lock(mutex_);
    return format_;
}

void SimulatedAd::Note(AdFormat format, std::string callback) const {
    if (auto engine = engine_.lock())
        engine->NoteCallback(format, std::move(callback));
}

bool SimulatedAd::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

ResponseInfo SimulatedAd::Response() const {
    std::lock_guard lock(mutex_);
    return response_;
}

}  // namespace eng::adnet

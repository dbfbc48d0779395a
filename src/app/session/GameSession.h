#pragma once

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Services.h"

class ServiceKit;

// One run of the game on one preference store: the world with its services, booted from the
// first scene of the build. Relaunch ends the run as if the process quit (every object
// destroyed, every static back to its initial value) and boots again on the same store.
// Each run begins and ends a run of the service kit, so the services' work and queued
// callbacks never cross from one run into the next.
class GameSession {
public:
    // On a kit that outlives the session (the way of running's own, see ServiceKits).
    GameSession(eng::PreferenceStore& prefs, ServiceKit& kit);
    // On these services alone, owned by the caller (tests).
    GameSession(eng::PreferenceStore& prefs, eng::Services services);
    ~GameSession();

    eng::World& world() { return *world_; }
    eng::PreferenceStore& prefs() { return prefs_; }

    void Boot();
    void LoadFirstScene(const std::string& name);
    void Relaunch();
    // The same, starting in `scene` instead of the first scene, its objects started (Settle).
    void RelaunchInto(const std::string& scene);
    void Step(float realDeltaSeconds) {
        played_ += realDeltaSeconds;
        world_->Step(realDeltaSeconds);
    }
    // The real seconds stepped in this session, over every relaunch (the bot's virtual time).
    double secondsPlayed() const { return played_; }
    // Lets the scene's objects start: an object starts in the frame after its creation, so
    // what a scene creates while starting (the car manager's cars) needs a few frames of no
    // time; as after any scene load.
    void Settle();

private:
    void Open();
    void MakeWorld();
    void EndWorld();

    eng::PreferenceStore& prefs_;
    std::unique_ptr<ServiceKit> ownKit_;  // with the caller's services only
    ServiceKit& kit_;
    std::unique_ptr<eng::World> world_;
    double played_ = 0.0;
};

#pragma once

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Services.h"

// One run of the game on one preference store: the world with its services, booted from the
// first scene of the build. Relaunch ends the run as if the process quit (every object
// destroyed, every static back to its initial value) and boots again on the same store.
class GameSession {
public:
    GameSession(eng::PreferenceStore& prefs, eng::Services services);
    ~GameSession();

    eng::World& world() { return *world_; }
    eng::PreferenceStore& prefs() { return prefs_; }

    void Boot();
    void LoadFirstScene(const std::string& name);
    void Relaunch();
    void Step(float realDeltaSeconds) { world_->Step(realDeltaSeconds); }

private:
    void MakeWorld();
    void EndWorld();

    eng::PreferenceStore& prefs_;
    eng::Services services_;
    std::unique_ptr<eng::World> world_;
};

/*
 * Keeps one eng::World at a time on top of a service kit and a preference store. Both constructors
 * end in Open, which registers the types and puts the store into the kit's services before
 * MakeWorld builds a world from them. That world has no scene until Boot or LoadFirstScene loads
 * one. A relaunch is EndWorld, then MakeWorld, on the same kit and store.
 */
#include "app/session/GameSession.h"

#include "ads/util/AdServices.h"
#include "app/AppRegistration.h"
#include "app/session/ServiceKit.h"
#include "app/session/ServiceKits.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
constexpr int kMaxStartFrames = 4;
}

GameSession::GameSession(eng::PreferenceStore& prefs, ServiceKit& kit) : prefs_(prefs), kit_(kit) {
    Open();
}

GameSession::GameSession(eng::PreferenceStore& prefs, eng::Services services)
    : prefs_(prefs), ownKit_(ServiceKits::Tests(std::move(services))), kit_(*ownKit_) {
    Open();
}

void GameSession::Open() {
    RegisterAllTypes();
    kit_.services().prefs = &prefs_;
    MakeWorld();
}

GameSession::~GameSession() {
    EndWorld();
}

void GameSession::MakeWorld() {
    eng::PlayerPrefs::SetStore(&prefs_);
    world_ = std::make_unique<eng::World>(kit_.services());
    kit_.BeginRun(*world_);
    const eng::Services& s = kit_.services();
    AdServices::Use({s.http, s.reachability, s.device, s.installedApps});
}

void GameSession::EndWorld() {
    // The services stop before the objects they may call back into go.
    kit_.EndRun();
    world_.reset();
    AdServices::Clear();
    ResetAllStatics();
}

void GameSession::Boot() {
    world_->LoadSceneNow(world_->FirstScene());
}

void GameSession::LoadFirstScene(const std::string& name) {
    world_->LoadSceneNow(name);
}

void GameSession::Relaunch() {
    EndWorld();
    MakeWorld();
    Boot();
}

void GameSession::RelaunchInto(const std::string& scene) {
    EndWorld();
    MakeWorld();
    LoadFirstScene(scene);
    Settle();
}

void GameSession::Settle() {
    size_t objects = 0;
    // Ends early once a frame adds nothing: 5 objects growing to 8 and staying there take two
    // steps, and an empty world takes none.
    for (int i = 0; i < kMaxStartFrames && world_->objects().size() != objects; ++i) {
        objects = world_->objects().size();
        world_->Step(0.0f);
    }
}

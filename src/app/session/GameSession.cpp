#include "app/session/GameSession.h"

#include "app/AppRegistration.h"
#include "platform/prefs/PlayerPrefs.h"

GameSession::GameSession(eng::PreferenceStore& prefs, eng::Services services)
    : prefs_(prefs), services_(std::move(services)) {
    RegisterAllTypes();
    services_.prefs = &prefs_;
    MakeWorld();
}

GameSession::~GameSession() {
    EndWorld();
}

void GameSession::MakeWorld() {
    eng::PlayerPrefs::SetStore(&prefs_);
    world_ = std::make_unique<eng::World>(services_);
}

void GameSession::EndWorld() {
    world_.reset();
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

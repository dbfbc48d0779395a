/*
 * Enters the gameplay screen and its companion components in the shared type registry, through one
 * template that registers a type and then lets it describe itself.
 */
#include "game/BusStopHandler.h"
#include "game/Car.h"
#include "game/GamePlayHUD.h"
#include "game/GameTypes.h"
#include "game/MyWallet.h"
#include "game/PlayerZoneTrigger.h"
#include "game/RewardStorePanel.h"
#include "game/packages/ThirdPersonCamera.h"
#include "platform/TypeRegistry.h"

namespace {
// T needs a static Reflect that accepts the builder the registry returns for it; a class without
// one fails to compile here.
template <class T>
void Register(const std::string& name) {
    auto builder = eng::TypeRegistry::Instance().Register<T>(name);
    T::Reflect(builder);
}
}  // namespace

void RegisterHudTypes() {
    Register<GamePlayHUD>("GamePlayHUD");
    Register<BusStopHandler>("BusStopHandler");
    Register<PlayerZoneTrigger>("PlayerZoneTrigger");
    Register<RewardStorePanel>("RewardStorePanel");
    Register<MyWallet>("MyWallet");
}

// The gameplay screen and its companions keep no statics.
void ResetHudStatics() {}

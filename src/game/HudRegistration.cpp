/*
 * Enters the gameplay screen and its companion components in the shared type registry, each with
 * the description its own class provides.
 */
#include "game/BusStopHandler.h"
#include "game/Car.h"
#include "game/GamePlayHUD.h"
#include "game/GameRegistration.h"
#include "game/MyWallet.h"
#include "game/PlayerZoneTrigger.h"
#include "game/RewardStorePanel.h"
#include "game/packages/ThirdPersonCamera.h"
#include "platform/scene/TypeRegistry.h"

// Documents find a type by the string, not by the C++ name, so renaming a class must leave its
// string alone.
void RegisterHudTypes() {
    auto& r = eng::TypeRegistry::Instance();
    r.RegisterReflected<GamePlayHUD>("GamePlayHUD");
    r.RegisterReflected<BusStopHandler>("BusStopHandler");
    r.RegisterReflected<PlayerZoneTrigger>("PlayerZoneTrigger");
    r.RegisterReflected<RewardStorePanel>("RewardStorePanel");
    r.RegisterReflected<MyWallet>("MyWallet");
}

// The gameplay screen and its companions keep no statics.
void ResetHudStatics() {}

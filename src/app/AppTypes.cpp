/*
 * Registers the engine's types first, then the game's.
 */
#include "app/AppTypes.h"

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"

void RegisterAllTypes() {
    eng::RegisterPlatformTypes();
    RegisterGameTypes();
}

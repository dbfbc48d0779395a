/*
 * Runs the car step, then the HUD step, for registration and reset alike.
 */
#include "game/GameRegistration.h"

void RegisterGameTypes() {
    RegisterCarTypes();
    RegisterHudTypes();
}

void ResetGameStatics() {
    ResetCarStatics();
    ResetHudStatics();
}

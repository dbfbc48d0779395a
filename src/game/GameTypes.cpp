/*
 * Runs the car, HUD and flow steps, in that order, for registration and reset alike.
 */
#include "game/GameTypes.h"

void RegisterGameTypes() {
    RegisterCarTypes();
    RegisterHudTypes();
    RegisterFlowTypes();
}

void ResetGameStatics() {
    ResetCarStatics();
    ResetHudStatics();
    ResetFlowStatics();
}

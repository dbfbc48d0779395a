#include "game/GameTypes.h"
#include "platform/TypeRegistry.h"

void RegisterCarTypes() {}

void ResetCarStatics() {}

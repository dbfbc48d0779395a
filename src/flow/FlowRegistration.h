#pragma once

// Registers the scene flow's component types (boot, consent, menu, sound, scene utilities).
void RegisterFlowTypes();
// Puts every static of the scene flow back to its initial value.
void ResetFlowStatics();

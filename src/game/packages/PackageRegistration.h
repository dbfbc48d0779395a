#pragma once

// Registers the component types of the ready-made packages the game drives (walking
// character, camera rig, vehicle, enter/exit, info label, navigation markers).
void RegisterPackageTypes();

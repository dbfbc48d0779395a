#pragma once

// Registers every component type of the program, layer by layer from the bottom up.
void RegisterAllTypes();
// Puts every static of every layer back to its initial value (a relaunch in one process).
void ResetAllStatics();

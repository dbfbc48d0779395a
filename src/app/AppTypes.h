#pragma once

// Registers every component type of the program (engine and game).
void RegisterAllTypes();

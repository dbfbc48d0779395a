#pragma once

// Registers the dealership's component types for documents.
void RegisterGameTypes();
// Puts every static of the game back to its initial value (a relaunch in one process).
void ResetGameStatics();

// Per area (each in its own file, next to the classes it registers).
void RegisterCarTypes();  // cars, the town and the game's rules on the vehicle package
void RegisterHudTypes();  // the gameplay screen, bus stops, zones, reward store
void ResetCarStatics();
void ResetHudStatics();

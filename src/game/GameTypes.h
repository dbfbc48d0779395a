#pragma once

// Registers the game's and the scene flow's component types for documents.
void RegisterGameTypes();
// Puts every static of the game back to its initial value (a relaunch in one process).
void ResetGameStatics();

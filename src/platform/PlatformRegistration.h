#pragma once

namespace eng {

// Registers the engine's own component types (widgets, colliders, shapes, cameras) for
// documents. Safe to call more than once.
void RegisterPlatformTypes();

}  // namespace eng

#pragma once

// One frame of the game's 60 Hz clock: the step by which tests advance the engine.
inline constexpr float kFrame = 1.0f / 60.0f;

#pragma once

namespace eng {

// The two clocks of the world. Only World::Step advances them; nothing reads the wall clock.
// Game time moves by real time x timeScale, so a time scale of 0 freezes every game-time wait
// while real time (and the interface) goes on.
struct Clock {
    double time = 0.0;           // game time, seconds
    double realTime = 0.0;       // real time, seconds
    float deltaTime = 0.0f;      // game time of the last frame
    float realDeltaTime = 0.0f;  // real time of the last frame
    float timeScale = 1.0f;
    long long frameCount = 0;

    // Waits fall due a hair early rather than a frame late when a sum of frame steps
    // differs from the wanted delay only by rounding.
    static constexpr double kEpsilon = 1e-6;
};

}  // namespace eng

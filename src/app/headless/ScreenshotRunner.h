#pragma once

#include <string>

#include "app/session/FrameworkOptions.h"

// Renders frames of the game with no window and no display (a software renderer onto a
// memory surface) and writes the last one as a PNG.
struct ScreenshotOptions {
    std::string file;
    int frames = 1;  // each advances real time by 1/60 s
    int width = 1280;
    int height = 720;
    std::string scene;  // empty: the first scene of the build
    std::string prefs;  // empty: a store in memory, so the player's file is left alone
    FrameworkOptions framework;
};

class ScreenshotRunner {
public:
    // The process exit status: 0 written, 1 not (the reason on stderr).
    static int Run(const ScreenshotOptions& options);
};

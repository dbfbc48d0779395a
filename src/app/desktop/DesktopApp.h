#pragma once

#include <optional>
#include <string>

#include "app/session/FrameworkOptions.h"

// What `dealer` (with a window) was asked for.
struct DesktopOptions {
    std::string prefs;  // empty: the default preference file
    std::string scene;  // empty: the first scene of the build
    bool fullscreen = false;
    int width = 0;  // with height: the window size asked for (0: the one remembered)
    int height = 0;
    int frames = 0;  // stop after this many frames (0: until the player quits)
    FrameworkOptions framework;
};

// The desktop game: a resizable SDL window, the world stepped once a frame by the real
// time that passed (at most 0.1 s, so a stall does not throw the game forward), drawn by
// the Renderer, mouse and keys routed by the InputRouter. A frame is drawn and presented
// only when it shows something other than the window does (FrameGate); between frames the
// loop sleeps until the next 60th of a second, handling the events that come meanwhile; once
// still for half a second it gives back what drawing the last frame left behind (IdleMemory). F11
// switches full screen, F12 opens and closes the developer overlay (DevOverlay). The window's size
// and full-screen state are remembered beside the preference file. Focus and minimising reach the
// game as application focus and pause. A web address that cannot be opened shows a short note over
// the game.
class DesktopApp {
public:
    // The process exit status: 0 after a normal quit, 1 when no display can be opened.
    static int Run(const DesktopOptions& options);

    static constexpr float kMaxFrameSeconds = 0.1f;
    // Shown for a few seconds when a web button's address could not be opened.
    static constexpr const char* kUrlNote = "Could not open the web page: no web browser found";
    static constexpr unsigned kNoteMilliseconds = 4000;
};

#pragma once

struct SDL_Window;

// Switches the desktop window in and out of full screen. Where a window manager carries it
// out, through SDL's desktop full screen. With none (a bare X server: a kiosk, a test
// display) the request goes unanswered: SDL would report the display's size while the
// window kept its own, and the game would lay out for a screen it does not have. There the
// window itself is made borderless and moved over the whole display, which X does at once.
class FullScreen {
public:
    // False (the reason logged) when SDL refused; `windowedWidth` and `windowedHeight` are
    // the size the window gets back on leaving.
    static bool Set(SDL_Window* window, bool on, int windowedWidth, int windowedHeight);
    // Whether a window manager looks after the window (always so off X11).
    static bool HasWindowManager(SDL_Window* window);
};

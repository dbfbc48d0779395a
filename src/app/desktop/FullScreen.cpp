/*
 * Switches full screen by one of two routes, chosen on each call by asking X whether a window
 * manager has announced itself. With a manager, SDL makes the switch and may refuse; without one,
 * the border, position and size are set directly. Nothing is remembered here, so the caller
 * supplies the windowed size to go back to.
 */
#include "app/desktop/FullScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include "platform/core/Log.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

void ByHand(SDL_Window* window, bool on, int windowedWidth, int windowedHeight) {
    if (on) {
        SDL_Rect bounds{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0)
            return;
        SDL_SetWindowBordered(window, SDL_FALSE);
        // The bounds are in desktop coordinates: a display to the right of one 1920 wide starts at
        // x = 1920, so moving to 0, 0 would cover the wrong one.
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        return;
    }
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowedWidth, windowedHeight);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

}  // namespace

bool FullScreen::HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set ahead of the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    // A manager that follows the desktop conventions names its window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The lookup asks for an existing atom only; None means no client of this server ever used the
    // name.
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                      XA_WINDOW, &type, &format, &count, &after, &data);
    if (data)
        XFree(data);
    // Success alone is not enough: X also returns it for a missing property, with type None and
    // count 0.
    return rc == Success && type == XA_WINDOW && count == 1;
#else
    (void)window;
    return true;
#endif
}

bool FullScreen::Set(SDL_Window* window, bool on, int windowedWidth, int windowedHeight) {
    if (!HasWindowManager(window)) {
        ByHand(window, on, windowedWidth, windowedHeight);
        return true;
    }
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        eng::Log::Warning(std::string("dealer: cannot switch full screen: ") + SDL_GetError());
        return false;
    }
    if (!on)
        SDL_SetWindowSize(window, windowedWidth, windowedHeight);
    return true;
}

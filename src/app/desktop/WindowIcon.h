#pragma once

#include <string>

struct SDL_Window;

// The game's icon on its window: the picture the build paints (tools/IconPainter.cpp), read
// from where it lies next to the executable, so the window, the menu entry and the package
// show the same icon.
class WindowIcon {
public:
    // The icon for an executable in exeFolder: the installed one in the hicolor theme
    // (bin/../share/icons/hicolor/256x256/apps/dealer.png), else the build tree's dealer.png
    // beside it; empty when there is neither.
    static std::string FindBeside(const std::string& exeFolder);
    // Gives window the icon of the running executable; false (reason in *error) when there is
    // none or it cannot be read. The window keeps the default icon then.
    static bool Set(SDL_Window* window, std::string* error);
};

/*
 * Takes a screenshot by running the game for some frames and saving the last one drawn as a PNG.
 * Run checks the size and brackets the work with the font library's start and stop. Render sets up
 * the frame, the preferences, the services and the session in that order, steps and draws, then
 * writes the capture. Failures of either kind end as one line on stderr and status 1.
 */
#include "app/headless/ScreenshotRunner.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/headless/PngFile.h"
#include "app/headless/SoftwareFrame.h"
#include "app/session/DesktopPreferences.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKits.h"

namespace {

// Everything between starting and stopping the font library; false with the reason.
bool Render(const ScreenshotOptions& options, std::string& error) {
    std::unique_ptr<SoftwareFrame> frame =
        SoftwareFrame::Make(options.width, options.height, &error);
    if (!frame)
        return false;

    DesktopPreferences prefs = options.prefs.empty() ? DesktopPreferences::Memory()
                                                     : DesktopPreferences::Open(options.prefs);
    // Refused before a session exists, so the game never runs on a store marked foreign.
    if (prefs.foreign) {
        error = prefs.message;
        return false;
    }
    bool quit = false;
    // The callback writes to the local flag above, which is declared first and so outlives the kit
    // that holds the callback.
    const std::unique_ptr<ServiceKit> kit =
        ServiceKits::Screenshot([&quit] { quit = true; }, options.framework);

    GameSession session(*prefs.store, *kit);
    session.world().SetScreenSize(
        {static_cast<float>(options.width), static_cast<float>(options.height)});
    if (options.scene.empty())
        session.Boot();
    else
        session.LoadFirstScene(options.scene);
    // A frame count of 0 or less still plays one frame, so there is something drawn to capture. A
    // quit request ends the loop early, and the picture is written all the same.
    for (int i = 0; i < std::max(1, options.frames) && !quit; ++i) {
        session.Step(1.0f / 60.0f);
        frame->Draw(session.world());
    }
    return PngFile::Write(options.file, frame->Capture(), &error);
}

}  // namespace

int ScreenshotRunner::Run(const ScreenshotOptions& options) {
    std::string error;
    bool ok = false;
    if (options.width <= 0 || options.height <= 0) {
        error = "the size must be positive";
    } else if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
    } else {
        // Catching here lets TTF_Quit run after an exception too. By then Render has returned or
        // unwound, so its session and frame are gone before the font library stops.
        try {
            ok = Render(options, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        TTF_Quit();
    }
    if (!ok)
        std::fprintf(stderr, "dealer: screenshot: %s\n", error.c_str());
    return ok ? 0 : 1;
}

/*
 * Runs the game in an SDL window, from the check for a display to the saving of the window's size
 * on the way out. Startup opens the fonts, preferences, window, renderer and services in turn, and
 * a failure on which the game cannot go on is printed and ends the run with a non-zero code. The
 * loop then handles events, steps the session by the real time passed, draws only when the picture
 * would change, and sleeps off what is left of the frame. Quitting goes through one flag, which
 * window events and the service kit both set and the loop reads.
 */
#include "app/desktop/DesktopApp.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/desktop/FrameGate.h"
#include "app/desktop/FullScreen.h"
#include "app/desktop/IdleMemory.h"
#include "app/desktop/InputRouter.h"
#include "app/desktop/WindowIcon.h"
#include "app/desktop/WindowSettings.h"
#include "app/overlay/DevOverlay.h"
#include "app/render/FontCache.h"
#include "app/render/FrameSignature.h"
#include "app/render/Renderer.h"
#include "app/session/AnalyticsServices.h"
#include "app/session/DesktopPreferences.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKits.h"
#include "platform/core/Log.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/UrlOpener.h"

namespace {

// One open window with its renderer, the settings it remembers, and its loop.
class DesktopRun {
public:
    // The window, the renderer and the options are borrowed and must outlive this object;
    // DesktopApp::Run sees to that by creating them first.
    DesktopRun(const DesktopOptions& options, SDL_Window* window, SDL_Renderer* renderer,
               FontCache& fonts, WindowSettings settings, std::string settingsPath)
        : options_(options),
          window_(window),
          sdl_(renderer),
          renderer_(renderer, fonts),
          idleMemory_(renderer),
          settings_(settings),
          settingsPath_(std::move(settingsPath)) {}

    // Loads the first scene, then repeats events, step, input update, drawing and pacing until
    // quit_ is set or the frame limit is reached.
    void Loop(GameSession& session, eng::UrlOpener& urls) {
        session.world().SetScreenSize(renderer_.OutputSize());
        if (options_.scene.empty())
            session.Boot();
        else
            session.LoadFirstScene(options_.scene);
        // The clock starts after the scene is loaded, so the loading time does not count in the
        // first step.
        Uint64 last = SDL_GetPerformanceCounter();
        const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
        for (int frame = 0; !quit_; ++frame) {
            // Zero or less means no limit; with 3, frames 0, 1 and 2 run and the loop ends before
            // a fourth.
            if (options_.frames > 0 && frame >= options_.frames)
                break;
            SDL_Event e;
            while (SDL_PollEvent(&e))
                Handle(session.world(), e);
            // A quit found among the events ends the loop before the world takes another step.
            if (quit_)
                break;
            const Uint64 now = SDL_GetPerformanceCounter();
            // After a long stall the world moves on by at most kMaxFrameSeconds, so game time
            // falls behind the clock instead of jumping.
            const float dt =
                std::min(static_cast<float>((now - last) / ticks), DesktopApp::kMaxFrameSeconds);
            last = now;
            session.world().SetScreenSize(renderer_.OutputSize());
            session.Step(dt);
            input_.Update(session.world());
            urls.Reap();
            const bool presented = Present(session.world());
            idleMemory_.Frame(presented);
            Pace(session.world(), now, ticks, presented);
        }
        // Reached both by quitting and by the frame limit, so either way the window is remembered.
        Remember();
    }

    // Only sets the flag: called in the middle of a step, it lets that step and its drawing
    // finish, and the loop ends before the next one.
    void Quit() { quit_ = true; }
    // A short line over everything for a few seconds.
    void ShowNote(std::string text) {
        // A new note replaces the one showing and starts the time afresh.
        note_ = std::move(text);
        noteUntil_ = SDL_GetTicks() + DesktopApp::kNoteMilliseconds;
    }

    // Does nothing when the window is already in the wanted state. If the switch fails,
    // settings_.fullscreen keeps its old value, so the next F11 tries the same switch again.
    void SetFullscreen(bool on) {
        if (!on == !settings_.fullscreen)
            return;
        // Taken before the switch, while the window still has its windowed size; that size is also
        // what leaving full screen goes back to.
        if (on)
            RememberWindowedSize();
        if (!FullScreen::Set(window_, on, settings_.width, settings_.height))
            return;
        settings_.fullscreen = on;
        gate_.Invalidate();
        // In this case the window's flags may not tell that it covers the display, so
        // RememberWindowedSize checks this field as well.
        fullscreenByHand_ = on && !FullScreen::HasWindowManager(window_);
    }
    // The analytics events the developer overlay streams.
    void SetEvents(const eng::EventRecorder* events) { events_ = events; }

private:
    // Draws and presents the frame when it shows something other than the screen does
    // (FrameGate); true when it did.
    bool Present(const eng::World& world) {
        // The caret changes every 530 ms: shown from 0 to 529, hidden from 530 to 1059, and so on.
        const bool caret = (SDL_GetTicks() / 530) % 2 == 0;
        const PointerAndCaret view = input_.View(caret);
        // A lasting empty string lets the choice below bind a reference to either text without
        // copying the note.
        static const std::string kNoNote;
        // When its time is up the note counts as empty though note_ keeps the text. The signature
        // takes in the note, so the change makes one more frame due, which wipes it off the
        // screen.
        const std::string& note = SDL_GetTicks() < noteUntil_ ? note_ : kNoNote;
        if (!gate_.Due(FrameSignature::Of(world, renderer_.OutputSize(), view, note)))
            return false;
        renderer_.Draw(world, view);
        if (!note.empty())
            renderer_.DrawNote(world, note);
        SDL_RenderPresent(sdl_);
        return true;
    }

    // A frame presented under vertical sync has waited for the display. Otherwise (no
    // vertical sync, nothing presented, or minimised, when presenting returns at once) the
    // loop would spin a core: it sleeps off the rest of a 60th of a second, handling the
    // events that come meanwhile, so the world still steps 60 times a second.
    void Pace(eng::World& world, Uint64 frameStart, double ticks, bool presented) {
        SDL_RendererInfo info{};
        // If the renderer cannot be asked, it is treated as having no vertical sync, and the loop
        // sleeps for itself.
        const bool vsync =
            SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        if (presented && vsync && !paused_)
            return;
        while (!quit_) {
            const double spent = (SDL_GetPerformanceCounter() - frameStart) / ticks;
            const double rest = 1.0 / 60.0 - spent;
            // SDL waits in whole milliseconds, so a rest below one would be a wait of 0. With 4 ms
            // spent, 12.67 ms remain: it waits 12, then stops at about 0.67.
            if (rest <= 0.001)
                break;
            SDL_Event e;
            // An event ends the wait early; it is handled and the rest is worked out again, so a
            // burst of events does not shorten the frame.
            if (SDL_WaitEventTimeout(&e, static_cast<int>(rest * 1000.0)))
                Handle(world, e);
        }
    }

    // Takes what concerns the window and the application first, each case returning; what is left
    // goes to the input router. Called from the loop's event queue and from the wait in Pace.
    void Handle(eng::World& world, const SDL_Event& e) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
            return;
        }
        if (e.type == SDL_WINDOWEVENT) {
            // An expose, a resize, a restore: the window's content must be drawn again.
            gate_.Invalidate();
            HandleWindow(world, e.window);
            return;
        }
        // The renderer's textures or targets may have lost their content, so the next frame is
        // drawn even if the world has not changed.
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
            gate_.Invalidate();
            return;
        }
        if (e.type == SDL_APP_LOWMEMORY) {
            if (eng::DeviceInfo* device = world.services().device)
                device->RaiseLowMemory();
            return;
        }
        // Repeats are left out here and for F12, or a held key would switch back and forth.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            SetFullscreen(!settings_.fullscreen);
            return;
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
            DevOverlay::Toggle(world, events_);
            return;
        }
        input_.Handle(world, e);
    }

    void HandleWindow(eng::World& world, const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_CLOSE:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The size comes from the renderer and not from the event, whose numbers are in
                // window coordinates and can differ from pixels on a scaled display.
                world.SetScreenSize(renderer_.OutputSize());
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                world.SendApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Once the focus is gone the key-up events go elsewhere, so a key held now would
                // stay pressed in the game.
                input_.ReleaseKeys(world);
                world.SendApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // paused_ keeps pause and resume in pairs: a second minimise sends nothing more.
                if (!paused_) {
                    paused_ = true;
                    world.SendApplicationPause(true);
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                // Restored and shown may both arrive for one return, and shown also comes when the
                // window first opens; only the first one after a pause resumes the world.
                if (paused_) {
                    paused_ = false;
                    world.SendApplicationPause(false);
                }
                break;
            default:
                break;
        }
    }

    // Keeps the last size the window had as a plain window. A full-screen, minimised or maximised
    // window leaves the remembered size as it was. The full-screen flag's bit is also part of
    // SDL's desktop full-screen flag, so one test covers both.
    void RememberWindowedSize() {
        const Uint32 flags = SDL_GetWindowFlags(window_);
        if (fullscreenByHand_ ||
            (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
            return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // Width and height are taken together or not at all, so one that is too small leaves the
        // old pair.
        if (w >= WindowSettings::kMinWidth && h >= WindowSettings::kMinHeight) {
            settings_.width = w;
            settings_.height = h;
        }
    }

    // Saves the size together with the full-screen choice. A failed save is only logged, as the
    // game is ending anyway.
    void Remember() {
        RememberWindowedSize();
        std::string error;
        if (!settings_.Save(settingsPath_, &error))
            eng::Log::Warning("dealer: cannot remember the window: " + error);
    }

    const DesktopOptions& options_;
    SDL_Window* window_;
    SDL_Renderer* sdl_;
    Renderer renderer_;
    IdleMemory idleMemory_;
    InputRouter input_;
    FrameGate gate_;
    WindowSettings settings_;
    std::string settingsPath_;
    bool quit_ = false;
    bool paused_ = false;
    bool fullscreenByHand_ = false;  // borderless over the display (no window manager)
    std::string note_;
    Uint32 noteUntil_ = 0;
    const eng::EventRecorder* events_ = nullptr;
};

// Owns what SDL hands out and frees it in the reverse order of creation, on every return after it
// is built. Each part is freed only if it was made, so it also fits a startup that stops halfway.
struct Sdl {
    ~Sdl() {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        if (ttf)
            TTF_Quit();
        SDL_Quit();
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool ttf = false;
};

}  // namespace

namespace {
// A variable that is set but empty counts as not set.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}
}  // namespace

// Returns 0 after a normal run, 1 when the display, fonts, window or renderer cannot be had, and 2
// when the preferences are marked foreign.
int DesktopApp::Run(const DesktopOptions& options) {
    // No window system to talk to: say so before SDL probes (and prints about) each one.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
        std::fprintf(stderr,
                     "dealer: cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set); use --headless to run without a window\n");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "dealer: cannot open a display (%s); use --headless to run without a "
                     "window\n",
                     SDL_GetError());
        // The Sdl object does not exist yet, so this return and the one after the driver check
        // shut SDL down themselves.
        SDL_Quit();
        return 1;
    }
    // Without a display SDL falls back to a driver that draws nowhere; only someone who
    // asks for one by name (SDL_VIDEODRIVER) means to run that way.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !Set("SDL_VIDEODRIVER") &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0)) {
        std::fprintf(stderr,
                     "dealer: cannot open a display (no window system found, only the \"%s\" "
                     "video driver); use --headless to run without a window\n",
                     driver);
        SDL_Quit();
        return 1;
    }
    // Declared before the fonts, the run and the session, so it is destroyed after them, while
    // they can still rely on SDL and its font library during their own clean-up.
    Sdl sdl;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "dealer: cannot start the font library: %s\n", TTF_GetError());
        return 1;
    }
    sdl.ttf = true;
    FontCache fonts;
    std::string error;
    if (!fonts.Check(&error)) {
        std::fprintf(stderr, "dealer: %s\n", error.c_str());
        return 1;
    }

    // Opened before the window, so a refusal here does not flash a window on the screen.
    DesktopPreferences prefs = DesktopPreferences::Open(options.prefs);
    if (prefs.foreign) {
        std::fprintf(stderr, "%s\n", prefs.message.c_str());
        return 2;
    }
    const std::string settingsPath = WindowSettings::PathBeside(prefs.path);
    WindowSettings settings = WindowSettings::Load(settingsPath);
    // A size from the options counts only when both numbers are given, and is raised to the
    // minimum if smaller. It replaces the remembered size and can be saved in its place at the
    // end.
    if (options.width > 0 && options.height > 0) {
        settings.width = std::max(options.width, WindowSettings::kMinWidth);
        settings.height = std::max(options.height, WindowSettings::kMinHeight);
    }
    if (options.fullscreen)
        settings.fullscreen = true;

    // Opened as a window and then switched, the one way that also works with no window
    // manager (see FullScreen).
    const bool startFullscreen = settings.fullscreen;
    // The run must start from false: SetFullscreen returns early when the setting already has the
    // wanted value, and the window would stay a window.
    settings.fullscreen = false;
    const Uint32 flags = SDL_WINDOW_RESIZABLE;
    sdl.window = SDL_CreateWindow("Dealer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
    if (!sdl.window) {
        std::fprintf(stderr,
                     "dealer: cannot open a window (%s); use --headless to run without a "
                     "window\n",
                     SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(sdl.window, WindowSettings::kMinWidth, WindowSettings::kMinHeight);
    if (std::string iconError; !WindowIcon::Set(sdl.window, &iconError))
        eng::Log::Warning("dealer: the window keeps the default icon: " + iconError);
    sdl.renderer =
        SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The fallback asks for no vertical sync, so Pace keeps the time by sleeping.
    if (!sdl.renderer)
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        std::fprintf(stderr, "dealer: cannot draw in the window: %s\n", SDL_GetError());
        return 1;
    }

    DesktopRun run(options, sdl.window, sdl.renderer, fonts, settings, settingsPath);
    if (startFullscreen)
        run.SetFullscreen(true);
    eng::UrlOpener urls;
    // The callback holds a reference to run, which is declared earlier and so outlives urls.
    urls.onFailed = [&run](const std::string&) { run.ShowNote(DesktopApp::kUrlNote); };
    const std::unique_ptr<ServiceKit> kit =
        ServiceKits::Desktop([&run] { run.Quit(); }, urls, options.framework);
    // A kit may have no analytics; the developer overlay is then given a null recorder.
    if (AnalyticsServices* analytics = kit->analytics())
        run.SetEvents(&analytics->recorder());
    // Declared last, so it goes first: the preferences store and the service kit it was given are
    // still there while it is destroyed.
    GameSession session(*prefs.store, *kit);
    run.Loop(session, urls);
    return 0;
}

#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "app/desktop/FrameGate.h"
#include "app/render/FontCache.h"
#include "app/render/FrameSignature.h"
#include "app/render/PointerAndCaret.h"
#include "app/render/Renderer.h"
#include "app/session/GameSession.h"

// A session's frames on the virtual clock, presented as the desktop window presents them
// (a frame is drawn only when the FrameGate finds it due) onto one memory surface, and drawn
// every frame onto another, as the window did before it skipped any. Both go through SDL's
// software renderer. Needs TTF_Init for as long as it lives.
class DesktopFrames {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    DesktopFrames(int width, int height) : width_(width), height_(height) {
        std::string error;
        EXPECT_TRUE(fonts_.Check(&error)) << error;
        shown_ = std::make_unique<Screen>(width, height, fonts_);
        always_ = std::make_unique<Screen>(width, height, fonts_);
    }

    // Steps the world one frame and presents it if due; true when it was presented. The
    // window shows, after every frame, what drawing that frame shows (checked).
    bool Frame(GameSession& session, const PointerAndCaret& view = {},
               const std::string& note = {}) {
        session.world().SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
        session.Step(kFrame);
        const eng::World& world = session.world();
        const bool due = gate.Due(FrameSignature::Of(world, shown_->Size(), view, note));
        if (due) {
            shown_->Draw(world, view, note);
            ++presented_;
        }
        always_->Draw(world, view, note);
        ++frames_;
        EXPECT_TRUE(shown_->SameAs(*always_))
            << "frame " << frames_ << " on the screen is not what drawing it shows";
        return due;
    }
    // How many of `n` frames were presented.
    int Frames(GameSession& session, int n, const PointerAndCaret& view = {}) {
        int presented = 0;
        for (int i = 0; i < n; ++i)
            presented += Frame(session, view);
        return presented;
    }

    // The picture on the screen: a copy of its pixels.
    std::string Pixels() const { return shown_->Pixels(); }
    int presented() const { return presented_; }

    FrameGate gate;

private:
    class Screen {
    public:
        Screen(int width, int height, FontCache& fonts)
            : surface_(
                  SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
              sdl_(SDL_CreateSoftwareRenderer(surface_)),
              renderer_(std::make_unique<Renderer>(sdl_, fonts)) {}
        ~Screen() {
            renderer_.reset();
            SDL_DestroyRenderer(sdl_);
            SDL_FreeSurface(surface_);
        }
        Screen(const Screen&) = delete;
        Screen& operator=(const Screen&) = delete;

        eng::Vec2 Size() const { return renderer_->OutputSize(); }
        void Draw(const eng::World& world, const PointerAndCaret& view, const std::string& note) {
            renderer_->Draw(world, view);
            if (!note.empty())
                renderer_->DrawNote(world, note);
            SDL_RenderPresent(sdl_);
        }
        std::string Pixels() const {
            return {static_cast<const char*>(surface_->pixels),
                    static_cast<size_t>(surface_->pitch) * surface_->h};
        }
        bool SameAs(const Screen& other) const {
            return std::memcmp(surface_->pixels, other.surface_->pixels,
                               static_cast<size_t>(surface_->pitch) * surface_->h) == 0;
        }

    private:
        SDL_Surface* surface_;
        SDL_Renderer* sdl_;
        std::unique_ptr<Renderer> renderer_;
    };

    int width_, height_;
    FontCache fonts_;
    std::unique_ptr<Screen> shown_;
    std::unique_ptr<Screen> always_;
    int frames_ = 0;
    int presented_ = 0;
};

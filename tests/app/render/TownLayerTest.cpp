#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

#include "SmallScreen.h"
#include "TestFrame.h"
#include "app/render/FontCache.h"
#include "app/render/Renderer.h"
#include "app/session/GameSession.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace {

// The game's renderer on a memory surface through SDL's software renderer, as screenshots.
class Screen {
public:
    Screen()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32)),
          sdl_(SDL_CreateSoftwareRenderer(surface_)),
          renderer_(std::make_unique<Renderer>(sdl_, fonts_)) {}
    ~Screen() {
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void Draw(const eng::World& world) {
        renderer_->Draw(world);
        SDL_RenderPresent(sdl_);
    }
    eng::Color Pixel(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], 255};
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    FontCache fonts_;
    std::unique_ptr<Renderer> renderer_;
};

// The gameplay scene drawn frame after frame on one screen (which keeps the town's layer
// once it stands still) and, for comparison, once on a fresh screen (drawn directly).
class TownLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        eng::Log::SetEcho(false);
        services.audio = &audio;
        session = std::make_unique<GameSession>(store, services);
        session->world().SetScreenSize({kW, kH});
        session->LoadFirstScene("GamePlay");
        kept = std::make_unique<Screen>();
    }
    void TearDown() override {
        kept.reset();
        session.reset();
        eng::Log::SetEcho(true);
        TTF_Quit();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            session->Step(kFrame);
            kept->Draw(session->world());
        }
    }
    // How many pixels of the last frame differ from the same world drawn afresh.
    int DifferentPixels() {
        Screen fresh;
        fresh.Draw(session->world());
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const eng::Color a = kept->Pixel(x, y), b = fresh.Pixel(x, y);
                differ += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        return differ;
    }

    eng::MemoryPreferenceStore store;
    eng::SilentAudioDevice audio;
    eng::Services services;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<Screen> kept;
};

TEST_F(TownLayerTest, AStillTownDrawnFromTheLayerIsTheTownDrawnDirectly) {
    Frames(10);
    EXPECT_EQ(DifferentPixels(), 0);
}

TEST_F(TownLayerTest, WhatMovesOrTheWalkingPlayerIsDrawnWhereItIsNow) {
    Frames(10);
    eng::GameObject* player = session->world().Find("PlayerCharacter");
    ASSERT_NE(player, nullptr);
    // The player walks (the camera follows), then stands again.
    const eng::Vec2 start = player->position();
    for (int i = 1; i <= 5; ++i) {
        player->SetPosition({start.x + 0.7f * i, start.y});
        Frames(1);
        EXPECT_EQ(DifferentPixels(), 0) << "step " << i;
    }
    Frames(5);
    EXPECT_EQ(DifferentPixels(), 0);
    // A car the layer holds moves while the camera stands still.
    eng::GameObject* car = session->world().Find("Car 01");
    ASSERT_NE(car, nullptr);
    car->SetPosition(player->position() + eng::Vec2{4.0f, 2.0f});
    Frames(1);
    EXPECT_EQ(DifferentPixels(), 0);
    Frames(3);
    EXPECT_EQ(DifferentPixels(), 0);
}

}  // namespace
